#pragma once
// The sound of a bomb leaving the hand.
#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

// "audio/digital-boomerang.wav" at most every 87 ms, from the entity's
// position, heard from the player's place and direction.
void playThrowSound(framework::Entity& bomb);
// The same sound from a thrower's place, sent to the hearer's dispatcher.
void playThrowSoundFrom(framework::Entity& hearer, const framework::Vector4d& source);

}  // namespace grelk
