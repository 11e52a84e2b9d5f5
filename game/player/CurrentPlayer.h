#pragma once
// The player entity the game state holds, without making a game state where
// there is none yet (tests, a game being set up): empty then.
#include <memory>

#include "framework/Entity.h"
#include "framework/Gamestate.h"

namespace grelk {

inline std::shared_ptr<framework::Entity> currentPlayer() {
  return Gamestate::exists() ? Gamestate::get().getPlayer() : nullptr;
}

}  // namespace grelk
