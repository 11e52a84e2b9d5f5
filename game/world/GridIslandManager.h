#pragma once
// The grid's side of the island manager: chunks get their islands from the
// manager, dropped chunks and announced entities reach their island, and
// the islands' top-surface question reaches the grid.
//
//   auto manager = std::make_shared<IslandManager>(islandsFile, processing);
//   linkGridAndIslands(grid, manager);   // before grid->init()
#include <memory>

#include "game/world/GridIslands.h"

namespace grelk {

class Grid;
class IslandManager;

class GridIslandManager : public GridIslands {
 public:
  explicit GridIslandManager(std::shared_ptr<IslandManager> manager);

  // A chunk outside the fixed zones with a random island there gets that
  // random island; every other chunk its numbered island.
  std::shared_ptr<ChunkIsland> getIslandForChunk(const ChunkIndex& index) override;
  bool hasRandomIslandAt(const ChunkIndex& index) override;
  void onChunkDropped(ChunkIsland& island, GridChunkMarchingCubes& chunk) override;
  void addRenewPoint(ChunkIsland& island, const std::shared_ptr<framework::Entity>& entity) override;

  const std::shared_ptr<IslandManager>& getManager() const { return m_Manager; }

 private:
  std::shared_ptr<IslandManager> m_Manager;
};

// Both ways: the grid's islands are the manager's, and, when the manager has
// the game's links, the islands' surface query is the grid's top-surface
// query (a weak link: it answers "none" once the grid is gone).
void linkGridAndIslands(const std::shared_ptr<Grid>& grid, const std::shared_ptr<IslandManager>& manager);

}  // namespace grelk
