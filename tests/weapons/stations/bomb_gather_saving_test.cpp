// A bomb-gather station saved with its chunk's entities comes back as a
// station where it was, and works again once it is back in the world; its
// protection does not come back with it.
#include <gtest/gtest.h>

#include "game/app/GameContent.h"
#include "game/items/InventoryFactory.h"
#include "game/saving/EntityRecord.h"
#include "game/saving/EntityRecordFile.h"
#include "tests/support/TempFolder.h"
#include "weapons/stations/StationTestSupport.h"

namespace bomb_gather_saving_test {

using namespace stationstest;

class StationSaving : public StationScene {
 protected:
  testsupport::TempFolder folder{"tarvok-stations"};
  grelk::WorldSave chunkSaver{false};
};

TEST_F(StationSaving, AStationComesBackAsAStationWhereItWas) {
  const Vector4d at(12.0, 4.5, -3.0, 0.0);
  const auto saved = addProtectedStation(at);
  ASSERT_TRUE(saved);
  const std::string path = folder / "station.chunk.dm";
  ASSERT_TRUE(grelk::saveEntityRecordFile(path, {saved}, chunkSaver));

  const grelk::LoadedEntityRecords loaded = grelk::loadEntityRecordFile(path, processing, chunkSaver);
  ASSERT_EQ(1u, loaded.entities.size());
  EXPECT_TRUE(loaded.kept.empty());
  const auto station = std::dynamic_pointer_cast<grelk::BombGather>(loaded.entities.front());
  ASSERT_NE(nullptr, station) << "made again by the station's own creator, not a stand-in";
  expectVector(at, station->getPosition());

  processing->removeEntity(saved);
  settle();
  EXPECT_TRUE(protections().empty());
  bringUp(station);
  EXPECT_EQ(grelk::PLAIN_ITEM, station->getSceneType());
  EXPECT_EQ(grelk::ITEM_BOMB_GATHER, station->getItemType());
  ASSERT_TRUE(station->getCage());
  EXPECT_TRUE(station->isActive());
  EXPECT_EQ(nullptr, station->getProtection()) << "a protection is never brought back";
  const auto answered = ask();
  ASSERT_EQ(1u, answered.size());
  EXPECT_EQ(station, answered[0]);
}

// The program puts the station's creator in with everything else, so that
// missions, the registry and a loaded world all make the real station.
TEST(StationContent, TheGamesItemTableMakesTheRealStation) {
  {
    const grelk::GameContent content;
    const auto made =
        grelk::InventoryFactory::createEntity(grelk::ITEM_BOMB_GATHER, 0.0, Vector4d(1.0, 2.0, 3.0, 0.0));
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<grelk::BombGather>(made));
    EXPECT_TRUE(grelk::hasFullItemCreator(grelk::ITEM_BOMB_GATHER));
  }
  EXPECT_FALSE(grelk::hasFullItemCreator(grelk::ITEM_BOMB_GATHER)) << "gone with the content that put it in";
}

}  // namespace bomb_gather_saving_test
