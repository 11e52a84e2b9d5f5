#include "game/creatures/activities/SameIslandQuestion.h"

#include <iterator>

#include "framework/Entity.h"
#include "game/world/ChunkIsland.h"

namespace grelk {

bool isSameIsland(const IslandEntityList& islands) {
  if (islands.size() < 2) return false;
  const auto a = std::dynamic_pointer_cast<ChunkIsland>(islands.front());
  const auto b = std::dynamic_pointer_cast<ChunkIsland>(*std::next(islands.begin()));
  if (!a || !b) return false;
  if (a == b) return true;
  // Every random island has the number -1: two of them are not one island.
  return !a->isRandomIsland() && !b->isRandomIsland() && a->getIslandNumber() == b->getIslandNumber();
}

void compareIslands(const IsOnSameIslandMessage& request, const IslandEntityList& islands) {
  request.getReply()(isSameIsland(islands));
}

}  // namespace grelk
