#pragma once
// The drill's two terrain edits are the player's own (they aim by its view
// ray and sound at the player). The player lives in a module built on this
// one, so it plugs them in here when the program is put together; until it
// does, the drill edits nothing and the log says so once.
//
// Set before any worker starts (and by tests), read from the handlers'
// threads.
#include <functional>

namespace framework {
class Entity;
}

namespace grelk {

struct PlayerTerrainEdits {
  // Fills terrain at the point the player aims at.
  std::function<void(framework::Entity& player)> atAimPoint;
  // Carves terrain where the player's view ray last hit.
  std::function<void(framework::Entity& player)> atHitPoint;
};

// Returns the edits set before; empty ones bring the silent stand-in back.
PlayerTerrainEdits setPlayerTerrainEdits(PlayerTerrainEdits edits);
void editTerrainAtAimPoint(framework::Entity& player);
void editTerrainAtHitPoint(framework::Entity& player);

}  // namespace grelk
