// A mission's placement meets its chunk's drop: the log handed on just
// before the drop is saved with the chunk and comes back, once, when the
// chunk loads again; it is never left standing in the world where no chunk
// is loaded, which no save finds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/data/DataMap.h"
#include "framework/math/ChunkCoordinates.h"
#include "game/app/GameContent.h"
#include "game/entities/SceneType.h"
#include "game/missions/DrovenItemsMission.h"
#include "game/world/ChunkPlacement.h"
#include "game/world/GridEntityRecords.h"
#include "game/world/Island.h"
#include "missions/MissionTestSupport.h"
#include "support/WorkerGate.h"
#include "tests/world/GridTestSupport.h"

namespace mission_chunk_placement_test {

using framework::Vector4d;
using grelk::ChunkIndex;

class MissionChunkPlacement : public worldtest::GridFixture {
 protected:
  void SetUp() override {
    content = std::make_unique<grelk::GameContent>();
    GridFixture::SetUp();
    grid->setEntityRecords(grelk::chunkEntityRecordFiles());
    initGrid({1, 1, 1});
  }
  void TearDown() override {
    GridFixture::TearDown();
    content.reset();
  }

  std::size_t standingLogs() {
    std::size_t logs = 0;
    for (const auto& e : processing->getEntityList()) logs += e->getSceneType() == grelk::WOOD_LOG;
    return logs;
  }

  // The log records of the chunk's entity file.
  std::size_t logsInFile(const ChunkIndex& index) {
    framework::data::DataMap file(grid->getChunkFilePath(index) + ".dm");
    if (!file.load()) return 0;
    const std::int32_t count = file.getOr<std::int32_t>("NumEntities", 0);
    std::size_t logs = 0;
    for (std::int32_t i = 0; i < count; ++i) {
      logs += file.getOr<std::uint32_t>("Entity_" + std::to_string(i) + "/Type", 0) == grelk::WOOD_LOG;
    }
    return logs;
  }

  std::unique_ptr<grelk::GameContent> content;
};

TEST_F(MissionChunkPlacement, ALogPlacedJustBeforeItsChunkDropsIsSavedWithItAndComesBackOnce) {
  grelk::MissionLinks links;
  std::weak_ptr<grelk::Grid> weakGrid = grid;
  std::weak_ptr<framework::Processing> weakProcessing = processing;
  links.place = [weakGrid, weakProcessing](const std::shared_ptr<framework::Entity>& entity) {
    EXPECT_TRUE(grelk::placeEntityInChunk(weakGrid.lock(), weakProcessing.lock(), entity));
  };
  missiontest::HeldGround ground;  // palms and fences wait for it; only the log is placed
  links.findGround = [&ground](const Vector4d& point, grelk::MissionLinks::GroundReply reply) {
    ground.ask(point, std::move(reply));
  };
  auto mission = std::make_shared<grelk::DrovenItemsMission>(links);
  processing->addEntityWithCallback(mission, framework::Processing::AddedCallback(), true);
  auto island = std::make_shared<grelk::Island>(Vector4d(16.0, 0.0, 0.0, 0.0), 16, processing, false,
                                                std::make_shared<missiontest::NumberedIslandLinks>());
  processing->addEntityWithCallback(island, framework::Processing::AddedCallback(), true);
  ASSERT_EQ(island->getIslandNumber(), 1);
  const ChunkIndex far(200, 0, 0, 0);

  // Twice, so that the second placement meets a chunk that brought the
  // first back from its file.
  const ChunkIndex home(0, 0, 0, 0);
  for (std::size_t placed = 1; placed <= 2; ++placed) {
    SCOPED_TRACE(testing::Message() << "placement " << placed);
    loadChunksWithTheirEntities({home});
    const Vector4d spot = framework::math::chunkCorner(home) + Vector4d(4.0, 4.0, 4.0, 0.0);
    ASSERT_TRUE(testsupport::waitFor([&] { return standingLogs() == placed - 1; })) << "the logs placed before";
    {
      testsupport::WorkerGate gate(*helper->getWorker());
      island->onSpawnPositionFound(spot);
      // The handler has run and handed the log on: its placement waits
      // behind the gate, ahead of the drop queued next.
      drainProcessing();
      helper->dropFarChunks(far);
      gate.open();
    }
    ASSERT_TRUE(helper->waitForQueuedJobs());
    drainProcessing();
    // A frame brings in whatever waits to be added, as the game's next tick
    // would.
    processing->requestFrame();
    drainProcessing();
    const auto record = mission->getLogRecord().entry(1);
    EXPECT_EQ(record ? record->count : 0, static_cast<int>(placed)) << "the mission counts the log";
    EXPECT_TRUE(helper->getLoadedIndices().empty());
    EXPECT_EQ(standingLogs(), 0u) << "no log stands where no chunk is loaded";
    EXPECT_EQ(logsInFile(home), placed) << "the chunk's entity file holds the logs";

    loadChunksWithTheirEntities({home});
    EXPECT_TRUE(testsupport::waitFor([&] { return standingLogs() == placed; })) << standingLogs() << " logs back";
    bool atSpot = false;
    for (const auto& e : processing->getEntityList()) {
      atSpot = atSpot || (e->getSceneType() == grelk::WOOD_LOG && e->getPosition().distanceSquared(spot) < 1e-6);
    }
    EXPECT_TRUE(atSpot) << "the log comes back where it was placed";
    ASSERT_TRUE(grid->dropAllChunks());
    drainProcessing();
  }
}

}  // namespace mission_chunk_placement_test
