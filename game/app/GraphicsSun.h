#pragma once
// The sky dome's sun as the Graphics container's light: the world below the
// screen only says where the sun is, and the game start hands it this
// writer, which posts Graphics::placeSunLight to the render thread while
// that Graphics lives (nothing once it is gone or its thread has stopped).
#include <memory>

#include "game/world/SkyDome.h"

namespace grelk {

class Graphics;

SkyDome::SunWriter graphicsSun(std::weak_ptr<Graphics> graphics);

}  // namespace grelk
