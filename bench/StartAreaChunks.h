#pragma once
// The terrain layers of a new world's start area, as a chunk generates them:
// every chunk of the loading extent around the start chunk that an island
// fills (sample positions, air, then the island's shape), kept when some
// sample is solid. The island shapes draw their parameters from the
// thread's random source, which is seeded so that every run meshes the same
// terrain.
#include <filesystem>
#include <string>
#include <vector>

#include "framework/platform/Random.h"
#include "game/app/GameStart.h"
#include "framework/math/ChunkCoordinates.h"
#include "game/world/ChunkJobs.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/GridStructure.h"
#include "game/world/Island.h"
#include "game/world/IslandManager.h"

namespace bench {

inline grelk::DensityLayer samplesAt(const grelk::ChunkIndex& index) {
  grelk::DensityLayer layer(index, grelk::kTerrainLayerOffset);
  const framework::Vector4d corner = framework::math::chunkCorner(index);
  for (int i = 0; i < grelk::kSamplesPerAxis; ++i)
    for (int j = 0; j < grelk::kSamplesPerAxis; ++j)
      for (int k = 0; k < grelk::kSamplesPerAxis; ++k)
        layer.at(i, j, k) = corner + framework::Vector4d(i - 0.5, j - 0.5, k - 0.5, 1.0);
  return layer;
}

inline std::vector<grelk::DensityLayer> startAreaTerrain(unsigned seed = 20240611) {
  framework::platform::seedRandom(seed);
  // No islands file: the path names nothing, so the manager starts empty.
  const std::string noFile = (std::filesystem::temp_directory_path() / "tarvok-bench-no-islands.dat").string();
  std::filesystem::remove(noFile);
  grelk::IslandManager islands(noFile, nullptr);
  const grelk::ChunkIndex start = framework::math::worldToChunkIndex(grelk::GameStart::kStartPosition);
  const auto area = grelk::missingChunksAround(start, grelk::loadingExtentFor(start.x),
                                               [](const grelk::ChunkIndex&) { return false; });
  std::vector<grelk::DensityLayer> terrain;
  for (const grelk::ChunkIndex& index : area) {
    if (grelk::isOutsideIslandZone(index) && !grelk::hasRandomIslandAt(index)) continue;
    const auto island = islands.getIslandForChunkIndex(index);
    if (!island || island->isLastIsland()) continue;
    grelk::DensityLayer layer = samplesAt(index);
    island->generateIslandDensity(layer);
    for (int s = 0; s < grelk::kSampleCount; ++s) {
      if (layer[s].w < 0.0) {
        terrain.push_back(layer);
        break;
      }
    }
  }
  return terrain;
}

}  // namespace bench
