// A new world's islands ask the spawn finder for a place in each meshed
// chunk of theirs; every place they keep lies on their terrain.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "app/GameRunTestSupport.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/items/placing/SpawnFactory.h"
#include "game/world/Island.h"
#include "tests/support/WaitFor.h"

namespace island_spawn_positions_test {

using framework::Vector4d;

class IslandSpawnPositions : public worldtest::GameRunFixture {
 protected:
  void SetUp() override { prepareStart(); }

  // The missions take the places as they are announced: each is read from
  // its island right as the island announces it (a handler without a
  // worker runs inside the announcement, before any mission's).
  void watchPlaces() {
    m_Watch = bus()->getDispatcher().connect<framework::messages::IslandPlacedMessage>(
        [this](const framework::messages::IslandPlacedMessage& message) {
          const auto* island = dynamic_cast<const grelk::Island*>(message.getEntity().get());
          if (!island) return;
          std::lock_guard<std::mutex> lock(m_Lock);
          for (const Vector4d& p : island->getSpawnPositions()) m_Places.push_back(p);
        });
  }
  std::vector<Vector4d> spawnPositions() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Places;
  }
  void TearDown() override {
    m_Watch.disconnect();
    GameRunFixture::TearDown();
  }

 private:
  boost::signals2::scoped_connection m_Watch;
  std::mutex m_Lock;
  std::vector<Vector4d> m_Places;
};

TEST_F(IslandSpawnPositions, ANewWorldsIslandsKeepPlacesOnTheirTerrain) {
  startWorld();
  watchPlaces();
  bus()->send(grelk::NewGameMessage("Spawns"));
  ASSERT_TRUE(waitForStarts(1));
  const auto helper = start->getGrid()->getChunkHelper();
  EXPECT_EQ(grelk::spawnFactory().getChunkLoader(), helper) << "the finder searches this world";

  std::vector<Vector4d> places;
  ASSERT_TRUE(testsupport::waitFor([&] {
    places = spawnPositions();
    return !places.empty();
  })) << "the start area's islands found places";
  for (const Vector4d& p : places) {
    SCOPED_TRACE(testing::Message() << p);
    // A surface point names the cell above its column's last solid sample;
    // the query of that column is half a cell toward the origin.
    Vector4d top;
    ASSERT_TRUE(helper->runOnChunk(p - Vector4d(0.5, 0.0, 0.5, 0.0), top)) << "the place's column has ground";
    EXPECT_EQ(Vector4d(top.x, top.y, top.z, 0.0), Vector4d(p.x, p.y, p.z, 0.0)) << "on its top surface";
  }
}

}  // namespace island_spawn_positions_test
