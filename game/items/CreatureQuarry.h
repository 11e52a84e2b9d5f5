#pragma once
// The one the creatures watch, follow and attack: the player of the running
// game. The program entry hands in the source (game/app, GameContent), so
// that creatures, missions and the network never look the game state up.
// The source is asked on every use: the player is replaced when a game is
// loaded and is absent between games, when the answer is empty. Until a
// source is set (and in tests that set none) there is nobody to hunt.
#include <functional>
#include <memory>

namespace framework {
class Entity;
}

namespace grelk {

using CreatureQuarry = std::function<std::shared_ptr<framework::Entity>()>;

// Puts the source in place and returns the one set before.
CreatureQuarry setCreatureQuarry(CreatureQuarry quarry);

// The player, or an empty pointer when there is none.
std::shared_ptr<framework::Entity> creatureQuarry();

}  // namespace grelk
