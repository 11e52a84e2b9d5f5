/*
 * Builds the two callbacks that carry received chunks and craters into whichever grid the finder
 * returns at that moment.
 */
#include "game/network/HostTerrainSinks.h"

#include <utility>

#include "game/network/ChunkData.h"
#include "game/world/Grid.h"

namespace grelk {

LanClientState::ChunkSink chunksIntoGrid(GridFinder findGrid) {
  return [findGrid = std::move(findGrid)](const ChunkData& chunk) {
    const std::shared_ptr<Grid> grid = findGrid ? findGrid() : nullptr;
    if (!grid) return;
    // The inner lambda holds its own copy of the chunk, so it stays usable after the caller's
    // message is gone.
    grid->takeRemoteTerrain(chunk.getChunkIndex(), [chunk](DensityLayer& layer) { chunk.applyTo(layer); });
  };
}

LanClientState::CraterSink cratersIntoGrid(GridFinder findGrid) {
  return [findGrid = std::move(findGrid)](const framework::Vector4d& centre, int radius) {
    if (const std::shared_ptr<Grid> grid = findGrid ? findGrid() : nullptr) grid->digCrater(radius, centre);
  };
}

}  // namespace grelk
