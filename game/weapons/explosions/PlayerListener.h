#pragma once
// Where the game state's player stands and looks: the listener of weapon
// sounds and the point secondary sprites face. (0, 0, 0) without a player.
#include "framework/math/GrelkVector.h"

namespace grelk {

framework::Vector4d listenerPosition();
framework::Vector4d listenerDirection();

}  // namespace grelk
