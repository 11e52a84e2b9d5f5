#pragma once
// Puts a new world's chunk loader into the spawn finder and plugs the
// finder and the top-surface query into the islands' links, so that an
// island whose chunk is meshed can ask for a spot in it.
#include <memory>

namespace grelk {

class GameIslandLinks;
class GridChunkHelper;

void connectSpawnFactory(const std::shared_ptr<GridChunkHelper>& chunkLoader,
                         const std::shared_ptr<GameIslandLinks>& links);

}  // namespace grelk
