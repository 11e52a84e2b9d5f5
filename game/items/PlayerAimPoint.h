#pragma once
// Where a tool taken into the hand appears: the point the player aims at.
// The player entity knows it; until it is wired in (and in tests) a source
// may be set here. With no source, or when the source gives (0, 0, 0) exactly
// (nothing aimed at), the point is one unit in front of the player.
#include <functional>
#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

using AimPointSource = std::function<framework::Vector4d(const framework::Entity& player)>;

// Returns the source that was set before.
AimPointSource setPlayerAimPointSource(AimPointSource source);
// The aim point of the player, or its position plus its direction of length 1.
framework::Vector4d toolPlacementPoint(const framework::Entity& player);

}  // namespace grelk
