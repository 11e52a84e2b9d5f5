#pragma once
// The sound of a bomb leaving the hand.
namespace framework {
class Entity;
}

namespace grelk {

// "audio/digital-boomerang.wav" at most every 87 ms, from the entity's
// position, heard from the player's place and direction.
void playThrowSound(framework::Entity& bomb);

}  // namespace grelk
