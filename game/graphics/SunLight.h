#pragma once
// The sun's light (render thread): white ambient colour (alpha kept) and
// the sun's position, as the sky dome says it.
#include "framework/math/GrelkVector.h"
#include "framework/rendering/IrrlichtInclude.h"

namespace grelk {

void placeSunLight(irr::scene::ILightSceneNode* light, const framework::GrelkVector<4, double, 0>& position);

}  // namespace grelk
