/*
 * Casts an island to its entity side, sharing ownership; null stays null.
 */
#include "game/world/GridIslands.h"

#include "game/world/ChunkIsland.h"

namespace grelk {

std::shared_ptr<framework::Entity> GridIslands::asEntity(const std::shared_ptr<ChunkIsland>& island) {
  return std::dynamic_pointer_cast<framework::Entity>(island);
}

}  // namespace grelk
