/*
 * Looks the player up afresh on each call and keeps nothing, so a new player is followed at once
 * and callers need no check of their own.
 */
#include "game/weapons/explosions/PlayerListener.h"

#include "framework/Entity.h"
#include "framework/Gamestate.h"

namespace grelk {

namespace PlayerListener_cpp {
// Asks exists first, so get is reached only when there is a game state.
std::shared_ptr<framework::Entity> player() { return Gamestate::exists() ? Gamestate::get().getPlayer() : nullptr; }
}  // namespace PlayerListener_cpp

framework::Vector4d listenerPosition() {
  const auto p = PlayerListener_cpp::player();
  return p ? p->getPosition() : framework::Vector4d(0.0, 0.0, 0.0, 0.0);
}

framework::Vector4d listenerDirection() {
  const auto p = PlayerListener_cpp::player();
  return p ? p->getDirection() : framework::Vector4d(0.0, 0.0, 0.0, 0.0);
}

}  // namespace grelk
