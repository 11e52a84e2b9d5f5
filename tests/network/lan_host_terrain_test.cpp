// A joined game's terrain from its host, through the sinks the game installs:
// a chunk (176) replaces the densities of the loaded chunk of its index in a
// real grid (what the grid does with them: tests/world, EditTest); a crater
// (179) is dug there.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "framework/messages/catalogue/ChunkMessages.h"
#include "game/network/ChunkData.h"
#include "game/network/HostTerrainSinks.h"
#include "game/network/LanClientState.h"
#include "network/RecordingLinks.h"
#include "world/GridTestSupport.h"

namespace {

using framework::Vector4d;
using grelk::ChunkIndex;
using nettest::deliver;
using nettest::payloadOf;

std::vector<double> terrainOf(const grelk::GridChunkMarchingCubes& chunk) {
  std::vector<double> out;
  if (const auto layer = chunk.getDensityGrid()) {
    for (int i = 0; i < grelk::kSampleCount; ++i) out.push_back((*layer)[i].w);
  }
  return out;
}

class HostTerrainTest : public worldtest::GridFixture {};

TEST_F(HostTerrainTest, TheHostsChunksAndCratersReachTheLoadedChunksOfTheGrid) {
  initGrid();
  const auto indices = indicesBetween(ChunkIndex(3, -1, -1, 0), ChunkIndex(6, 0, 2, 0));
  loadChunks(indices);
  std::map<ChunkIndex, std::vector<double>> before;
  for (const auto& index : indices) before[index] = terrainOf(*chunkAt(index));

  grelk::LanClientState client(nullptr);
  const grelk::GridFinder findGrid = [this] { return grid; };
  client.setChunkSink(grelk::chunksIntoGrid(findGrid));
  client.setCraterSink(grelk::cratersIntoGrid(findGrid));

  // The host's chunk (4, 0, 0): solid and air in turn, in steps the wire keeps.
  const ChunkIndex target(4, 0, 0, 0);
  grelk::DensityLayer hostLayer = *chunkAt(target)->getDensityGrid();
  for (int i = 0; i < grelk::kSampleCount; ++i) hostLayer[i].w = i % 2 == 0 ? -2.5 : 3.0;
  deliver(client, 176, payloadOf(grelk::ChunkDataMessage(grelk::ChunkData::fromLayer(hostLayer))));
  ASSERT_TRUE(helper->waitForQueuedJobs());

  for (const auto& index : indices) {
    if (index == target) continue;
    EXPECT_EQ(terrainOf(*chunkAt(index)), before[index]) << index;
  }
  const auto terrain = terrainOf(*chunkAt(target));
  ASSERT_EQ(terrain.size(), std::size_t(grelk::kSampleCount));
  for (int i = 0; i < grelk::kSampleCount; ++i) EXPECT_EQ(terrain[i], i % 2 == 0 ? -2.5 : 3.0) << "sample " << i;

  // A crater of radius 3 at the island's surface in chunk (6, 0, 0).
  const ChunkIndex dug(6, 0, 0, 0);
  deliver(client, 179, payloadOf(framework::messages::DigCraterMessage(3.0, Vector4d(52.0, 3.3, 4.0, 0.0))));
  ASSERT_TRUE(helper->waitForQueuedJobs());
  EXPECT_NE(terrainOf(*chunkAt(dug)), before[dug]) << "the host's crater was not dug";
  EXPECT_EQ(terrainOf(*chunkAt(ChunkIndex(3, 0, 0, 0))), before[ChunkIndex(3, 0, 0, 0)]) << "far from the crater";
}

}  // namespace
