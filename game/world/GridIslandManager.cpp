/*
 * Passes chunk questions from the grid to the island manager, and chunk and entity notices on to
 * the island they concern. Linking works in both directions: the grid receives this adapter, and
 * the islands' links receive a query that runs on the grid.
 */
#include "game/world/GridIslandManager.h"

#include "game/world/Grid.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/Island.h"
#include "game/world/IslandLinks.h"
#include "game/world/IslandManager.h"

namespace grelk {

GridIslandManager::GridIslandManager(std::shared_ptr<IslandManager> manager) : m_Manager(std::move(manager)) {}

std::shared_ptr<ChunkIsland> GridIslandManager::getIslandForChunk(const ChunkIndex& index) {
  return m_Manager ? m_Manager->getIslandForChunkIndex(index) : nullptr;
}

bool GridIslandManager::hasRandomIslandAt(const ChunkIndex& index) { return grelk::hasRandomIslandAt(index); }

void GridIslandManager::onChunkDropped(ChunkIsland& island, GridChunkMarchingCubes& chunk) {
  // A ChunkIsland of another type fails the cast, and the notice is dropped without a word.
  if (auto* own = dynamic_cast<Island*>(&island)) own->onChunkDropped(chunk);
}

void GridIslandManager::addRenewPoint(ChunkIsland& island, const std::shared_ptr<framework::Entity>& entity) {
  if (auto* own = dynamic_cast<Island*>(&island)) own->addRenewPoint(entity);
}

void linkGridAndIslands(const std::shared_ptr<Grid>& grid, const std::shared_ptr<IslandManager>& manager) {
  if (!grid || !manager) return;
  grid->setIslands(std::make_shared<GridIslandManager>(manager));
  if (const std::shared_ptr<GameIslandLinks> links = manager->getGameLinks()) {
    // A strong pointer here would keep the grid alive for as long as the links hold the query.
    std::weak_ptr<Grid> weakGrid = grid;
    links->setSurfaceQuery([weakGrid](const Vector4d& position, Vector4d& out) {
      const std::shared_ptr<Grid> live = weakGrid.lock();
      return live && live->runOnChunk(position, out);
    });
  }
}

}  // namespace grelk
