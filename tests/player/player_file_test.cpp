// "player.dat": what a save writes, what a load brings back, and what a
// file the game did not write (damaged, of the wrong kinds, impossible
// values) or a folder that refuses the write does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "framework/components/ExperienceComponent.h"
#include "framework/components/Health.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/ItemTypes.h"
#include "game/items/SimpleItemCreators.h"
#include "player/PlayerFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace playertest;
using framework::data::DataValue;
using Entries = framework::data::DataMap::Entries;

// Writes and reads real files at the path playerFile() gives. What a save wrote is judged by
// reading it back from disk, and what a load did by the player's state, its components and the
// logged messages.
class PlayerFileTest : public PlayerFixture {
 protected:
  // The item creators and types are registered here so that the round-trip test can make a stick
  // and find it again after loading.
  void SetUp() override {
    PlayerFixture::SetUp();
    grelk::registerSimpleItemCreators();
    grelk::InventoryFactory::registerItemTypes();
  }
  void dropBodyHandles() override {
    grelk::setItemCreator(grelk::ITEM_STICK, nullptr);
    PlayerFixture::dropBodyHandles();
  }

  // Opens a new DataMap on every call, so the entries come from the file and not from anything the
  // player holds in memory.
  Entries savedEntries(const std::string& path) const {
    framework::data::DataMap file(path);
    return file.getEntries();
  }
  bool exists(const std::string& path) const { return std::filesystem::exists(path); }
};

TEST_F(PlayerFileTest, ASaveWritesThePlayersKeysAndTheComponentsKeysOnly) {
  // The old key is put there to see that a save starts afresh and does not merge with what the
  // file held.
  writePlayerFile({{"Player/FromAnOlderGame", DataValue(1.0)}, {"Mass", DataValue(90.0)}});
  addPlayer();
  ASSERT_TRUE(player->savePlayerFile());

  const Entries saved = savedEntries(playerFile());
  for (const auto& entry : saved) {
    const std::string& key = entry.first;
    // Four keys stand at the top level and the rest must begin with "Player/"; rfind with position
    // 0 is a plain prefix test. This loop bars unknown keys, the next one demands the known ones.
    const bool topLevel = key == "Mass" || key == "Position" || key == "CurrentStrength" || key == "MaxStrength";
    EXPECT_TRUE(topLevel || key.rfind("Player/", 0) == 0) << key;
  }
  for (const char* key : {"Mass", "Position", "CurrentStrength", "MaxStrength", "Player/Health", "Player/FullHealth",
                          "Player/Health/CurrentXPLevel", "Player/StrengthXP/CurrentXPLevel",
                          "Player/SpeedXP/CurrentXPLevel", "Player/CurrentXP", "Player/NumItems"}) {
    EXPECT_EQ(saved.count(key), 1u) << key;
  }
  EXPECT_EQ(saved.count("Player/FromAnOlderGame"), 0u) << "a save replaces the whole file";
  EXPECT_EQ(saved.at("Mass"), DataValue(90.0));
  // The position is stored as three numbers, without the fourth part of the player's Vector4d.
  EXPECT_EQ(saved.at("Position"), DataValue(framework::Vector3d(13.0, -1.5, 0.0)));
}

TEST_F(PlayerFileTest, ALoadBringsBackWhatASaveWrote) {
  addPlayer(Vector4d(13.0, -1.5, 0.0, 0.0), 85.0);
  // From here each message moves a value away from its start, so that a default cannot pass for a
  // loaded value further down.
  player->sendMessage(fm::PositionMessage(1.0, Vector4d(20.0, 30.0, 40.0, 0.0)));
  player->sendMessage(fm::DamageMessage(1000.0, nullptr));
  player->sendMessage(fm::AddExperienceMessage(1234));
  player->sendMessage(fm::SetSpeedLevelMessage(3));
  player->sendMessage(fm::SetStrengthLevelMessage(2));
  player->sendMessage(grelk::StoreItemMessage(grelk::InventoryFactory::createItemEntity(grelk::ITEM_STICK)));
  ASSERT_TRUE(player->savePlayerFile());
  const Entries first = savedEntries(playerFile());
  // Guards the comparison at the end: with an empty inventory, two equal files would prove nothing
  // about items.
  ASSERT_EQ(first.count("Player/Count_0"), 1u) << "the stick is in the inventory";

  // The old player is kept so that its health can be compared with the loaded one's.
  auto saved = player;
  player = makePlayer();
  watch(player);
  addEntity(player);
  // The new player is already in the world and may have sent messages while starting. Clearing
  // them lets the counts below cover the load alone.
  log.clear();
  ASSERT_TRUE(player->loadPlayerFile());
  expectVector(Vector4d(20.0, 30.0, 40.0, 0.0), player->getPosition());
  EXPECT_EQ(player->getMass(), 85.0);
  const auto moved = log.of<fm::PositionMessage>("own");
  ASSERT_EQ(moved.size(), 1u);
  expectVector(Vector4d(20.0, 30.0, 40.0, 0.0), moved[0].getVector());
  EXPECT_EQ(log.count<fm::DeactivateBodyMessage>("own"), 1u);
  EXPECT_EQ(player->getComponent<framework::component::Health>()->getHealth(),
            saved->getComponent<framework::component::Health>()->getHealth());
  // The head-up display hears the loaded health at once, not full health.
  EXPECT_EQ(player->getHealth(), saved->getHealth());
  // The damage of 1000 was saved too, so a player simply reset to full health would fail here.
  EXPECT_LT(player->getHealth(), player->getHealthMax());
  const auto reports = log.of<fm::PlayerHealthMessage>("bus");
  ASSERT_FALSE(reports.empty());
  // The load may send more than one report; the last is what the display goes on showing, so that
  // one has to be right.
  EXPECT_EQ(reports.back().getValue(), saved->getHealth());
  EXPECT_EQ(player->getComponent<framework::component::ExperienceComponent>()->getTotal(), 1234);

  // Every key comes back: saving the loaded player writes the same file.
  const std::string again = folder / "again.dat";
  // The path changes only after the load, and the second save leaves the first file alone.
  // Comparing whole maps also catches keys that the checks above do not name.
  player->usePlayerFile(again);
  ASSERT_TRUE(player->savePlayerFile());
  EXPECT_EQ(savedEntries(again), first);
}

TEST_F(PlayerFileTest, AMassWithoutAPositionLeavesThePlayerWhereItIs) {
  writePlayerFile({{"Mass", DataValue(70.0)}});
  addPlayer(Vector4d(1.0, 2.0, 3.0, 0.0));
  log.clear();
  ASSERT_TRUE(player->loadPlayerFile());
  EXPECT_EQ(player->getMass(), 70.0);
  expectVector(Vector4d(1.0, 2.0, 3.0, 0.0), player->getPosition());
  const auto moved = log.of<fm::PositionMessage>("own");
  // A position message goes out even though the file has none; it repeats the place where the
  // player already stands.
  ASSERT_EQ(moved.size(), 1u);
  expectVector(Vector4d(1.0, 2.0, 3.0, 0.0), moved[0].getVector());
}

TEST_F(PlayerFileTest, AMissingFileChangesNothingAndSaysNothing) {
  addPlayer(Vector4d(1.0, 2.0, 3.0, 0.0));
  // Starts after the player is made, so only the load is listened to. A missing file is an
  // ordinary case: false is returned, with no warning and no ".bad" copy.
  testsupport::LogCapture capture;
  EXPECT_FALSE(player->loadPlayerFile());
  EXPECT_EQ(capture.count("[warn ] "), 0u);
  EXPECT_EQ(capture.count("[error] "), 0u);
  EXPECT_FALSE(exists(playerFile() + ".bad"));
  EXPECT_EQ(player->getMass(), kMass);
}

TEST_F(PlayerFileTest, ADamagedFileIsDecodedAndSaidOnceFromTheMakingOfThePlayerToItsLoad) {
  std::ofstream(playerFile(), std::ios::binary) << "not a data map";
  // Starts before the player is made, unlike in the test above, because the single error is
  // counted over both the making and the load.
  testsupport::LogCapture capture;
  addPlayer();
  EXPECT_EQ(capture.count("[error] Error loading DataMap: "), 0u) << "made, the player reads nothing yet";
  EXPECT_FALSE(player->loadPlayerFile());
  EXPECT_EQ(capture.count("[error] Error loading DataMap: "), 1u);
}

// If entries is empty, the bytes are written as they are; otherwise they are ignored and a proper
// file is made from the entries. The case "Empty" leaves both empty and so gives a file of no
// length.
struct BadFileCase {
  std::string name;
  std::map<std::string, DataValue> entries;  // empty: the raw bytes below
  std::string bytes;
};

class PlayerBadFileTest : public PlayerFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PlayerBadFileTest, IsKeptAsideAndThePlayerKeepsItsStartValues) {
  const BadFileCase& c = GetParam();
  if (c.entries.empty()) {
    std::ofstream(playerFile(), std::ios::binary) << c.bytes;
  } else {
    writePlayerFile(c.entries);
  }
  const Vector4d start(1.0, 2.0, 3.0, 0.0);
  addPlayer(start);
  testsupport::LogCapture capture;
  EXPECT_FALSE(player->loadPlayerFile());
  EXPECT_GE(capture.count("[warn ] "), 1u);
  // The bad file is moved, not copied: it exists under the new name and no longer under the old
  // one, which leaves the place free for the next save.
  EXPECT_TRUE(exists(playerFile() + ".bad"));
  EXPECT_FALSE(exists(playerFile()));
  expectVector(start, player->getPosition());
  EXPECT_EQ(player->getMass(), kMass);
  // Several cases pair a bad key with a valid "Player/Health" of 5. If the load applied values
  // before it had checked them all, 5 would appear here instead of 8100.
  EXPECT_EQ(player->getComponent<framework::component::Health>()->getHealth(), 8100.0)
      << "nothing of the file reaches the components";
  // The next save writes a sound file in its place.
  ASSERT_TRUE(player->savePlayerFile());
  EXPECT_EQ(savedEntries(playerFile()).at("Mass"), DataValue(kMass));
}

// NaN needs cases of its own because every ordering comparison with it is false: a test such as
// "value <= 0" lets it through. Infinity likewise passes a check for being positive.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The garbage string is given its length, 4 + 8 = 12 bytes, because without it the text would end
// at the first zero byte, after one character. The names become part of the test names, so they
// must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerBadFileTest,
    ::testing::Values(
        BadFileCase{"Garbage", {}, std::string("\x07\x00\x00\x00garbage!", 12)},
        BadFileCase{"Empty", {}, ""},
        BadFileCase{"PositionAsANumber",
                    {{"Position", DataValue(std::int32_t(5))}, {"Player/Health", DataValue(5.0)}},
                    ""},
        BadFileCase{"MassAsText", {{"Mass", DataValue(std::string("heavy"))}, {"Player/Health", DataValue(5.0)}}, ""},
        BadFileCase{"NegativeMass", {{"Mass", DataValue(-5.0)}, {"Player/Health", DataValue(5.0)}}, ""},
        BadFileCase{"NoMass", {{"Mass", DataValue(0.0)}}, ""},
        BadFileCase{"MassNotANumber", {{"Mass", DataValue(kNaN)}}, ""},
        BadFileCase{"NoStrengthMaximum", {{"MaxStrength", DataValue(0.0)}}, ""},
        BadFileCase{"NoFuelMaximum", {{"Player/MaxFuel", DataValue(-1.0)}}, ""},
        BadFileCase{"FlyingStrengthMaximumNotANumber", {{"Player/StrengthMax", DataValue(kNaN)}}, ""},
        BadFileCase{"FullHealthAtInfinity", {{"Player/FullHealth", DataValue(kInf)}}, ""},
        BadFileCase{"PositionAtInfinity", {{"Position", DataValue(framework::Vector3d(kInf, 0.0, 0.0))}}, ""}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST_F(PlayerFileTest, AFolderThatRefusesTheWriteIsReportedAsAFailedSave) {
  // A "folder" that is a plain file refuses every write, whoever runs the test.
  const std::string notAFolder = folder / "plain";
  std::ofstream(notAFolder) << "x";
  addPlayer();
  player->usePlayerFile(notAFolder + "/player.dat");
  testsupport::LogCapture capture;
  // The failure has to come back as false and also be logged, so the caller and the log both learn
  // of it.
  EXPECT_FALSE(player->savePlayerFile());
  EXPECT_GE(capture.count("[error] "), 1u);
}

TEST_F(PlayerFileTest, AFileThatCannotBeReplacedIsReportedAsAFailedSave) {
  writePlayerFile({{"Mass", DataValue(77.0)}});
  addPlayer();
  const std::string path = playerFile();
  // A folder in the file's place makes the final rename fail.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  // The file inside keeps the folder from being empty, so it cannot simply be replaced. That it is
  // still there at the end shows the failed save did not clear the path by force.
  std::ofstream(path + "/keep") << "x";
  testsupport::LogCapture capture;
  EXPECT_FALSE(player->savePlayerFile());
  EXPECT_GE(capture.count("[error] "), 1u);
  EXPECT_TRUE(exists(path + "/keep"));
}

}  // namespace
