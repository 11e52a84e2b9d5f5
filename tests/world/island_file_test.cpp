/*
 * Writes islands to a real file in a temporary folder and checks the bytes, the round trip, and
 * what loading does with damaged or unusable values. Image builds the expected bytes by hand, so
 * the format is checked apart from DataMap, while edit() changes a saved file through DataMap and
 * leaves it well formed. The loading tests share one path: a manager creates islands, frame() lets
 * them join, save() writes them, removeAllIslands() and another frame() empty the processing, and
 * a second manager loads the same path. The emptying matters because the managers of a test share
 * one processing, whose islands are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/data/DataMap.h"
#include "game/world/GridStructure.h"
#include "tests/world/IslandTestSupport.h"
#include "tests/world/LogCapture.h"
#include "tests/world/TempFolder.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;
using grelk::IslandManager;

using Bytes = std::vector<unsigned char>;

// A hand-made file image: little-endian records "u32 entry length, u32 0,
// entry", each entry "u32 key length, key, u32 tag, value".
class Image {
 public:
  // The entry is built first because its length goes in front of it. Records land in call order
  // and nothing is sorted here, so a caller must add keys in the order the file holds them, with
  // values already in the byte form of their tag.
  Image& add(const std::string& key, std::uint32_t tag, const Bytes& value) {
    Bytes entry;
    put32(entry, static_cast<std::uint32_t>(key.size()));
    entry.insert(entry.end(), key.begin(), key.end());
    put32(entry, tag);
    entry.insert(entry.end(), value.begin(), value.end());
    put32(m_Bytes, static_cast<std::uint32_t>(entry.size()));
    put32(m_Bytes, 0);
    m_Bytes.insert(m_Bytes.end(), entry.begin(), entry.end());
    return *this;
  }
  const Bytes& bytes() const { return m_Bytes; }

  static Bytes u32(std::uint32_t v) {
    Bytes b;
    put32(b, v);
    return b;
  }
  // memcpy takes the bits of the double without breaking aliasing rules, and the shifts put the
  // low byte first on any host. 1.0 gives six zero bytes, then F0 and 3F.
  static Bytes f64(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    Bytes b;
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    return b;
  }
  static Bytes vec(double x, double y, double z, double w) {
    Bytes b;
    for (double v : {x, y, z, w}) {
      const Bytes d = f64(v);
      b.insert(b.end(), d.begin(), d.end());
    }
    return b;
  }

 private:
  // The cast keeps the low 8 bits of each shift, so 32 becomes 20 00 00 00 in hex.
  static void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
  }
  Bytes m_Bytes;
};

// The members are public because the damage functions of DamagedFilesAreSetAside reach path and
// edit() through a plain IslandFileTest reference, which protected access would refuse even inside
// a derived test.
class IslandFileTest : public worldtest::IslandFixture {
 public:
  void SetUp() override {
    IslandFixture::SetUp();
    folder = std::make_unique<worldtest::TempFolder>(
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    path = folder->path("islands.dat");
  }
  void TearDown() override {
    // The managers were built on the fixture's processing and links, so they go before the base
    // class's teardown runs.
    managers.clear();
    IslandFixture::TearDown();
  }
  // Each call adds a manager on the same path and keeps the earlier ones alive until teardown. The
  // vector holds pointers, so a returned reference stays valid when the vector grows.
  IslandManager& newManager() {
    managers.push_back(std::make_unique<IslandManager>(path, processing, links));
    return *managers.back();
  }
  // Replaces the three shape values the island made for itself, so that tests can compare exact
  // bytes and doubles. The values lie inside the ranges that UnusableShapeParametersKeepFreshOnes
  // expects of an island: 1 to 2, 10 to 60 and 0.02 to 0.04.
  std::shared_ptr<grelk::Island> islandWithFixedShape(IslandManager& manager, int size, bool random,
                                                      const Vector4d& middle) {
    auto island = manager.createIsland(size, random, middle);
    island->setRandomOctaves(1.5);
    island->setPersistence(30.0);
    island->setScale(0.03);
    return island;
  }
  // A saved world with one island: number 1 with a spawn point and a renew
  // point. The file is then changed by the test.
  void writeOneIsland() {
    IslandManager& manager = newManager();
    auto island = islandWithFixedShape(manager, 32, false, Vector4d(16, 0, 0, 0));
    island->onSpawnPositionFound(Vector4d(14, 4.5, -2, 0));
    island->addRenewPoint(std::make_shared<framework::Entity>(Vector4d(10, 3, 1, 0), processing));
    // An island gets its number on joining, so this frame has to come before save() for number 1
    // to reach the file.
    frame();
    ASSERT_TRUE(manager.save());
    // Without this the saved island would stay in the shared processing and be counted together
    // with those of the next manager.
    manager.removeAllIslands();
    frame();
  }
  // Needs a file that still loads, so it cannot follow a cut. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void edit(const std::function<void(framework::data::DataMap&)>& change) {
    framework::data::DataMap map(path);
    ASSERT_EQ(map.getLoadResult(), framework::data::DataMap::LoadResult::Loaded);
    change(map);
    ASSERT_TRUE(map.save());
  }

  std::unique_ptr<worldtest::TempFolder> folder;
  std::string path;
  std::vector<std::unique_ptr<IslandManager>> managers;
};

TEST_F(IslandFileTest, TheFileHoldsExactlyTheIslandsKeys) {
  IslandManager& manager = newManager();
  auto island = islandWithFixedShape(manager, 32, false, Vector4d(16, 0, 0, 0));
  island->onSpawnPositionFound(Vector4d(14, 4.5, -2, 0));
  frame();  // joins the world: number 1
  ASSERT_TRUE(manager.save());

  // Keys stand in ascending byte order, where capitals come before small letters: IsRandomIsland
  // precedes IslandNumber, and that precedes Islandsize. Size and number carry tag 1 and the
  // counts tag 2 although u32() forms the bytes of both, so a changed value type shows here even
  // when its bytes stay equal.
  Image expected;
  expected.add("Island_0/IsRandomIsland", 9, {0})
      .add("Island_0/IslandNumber", 1, Image::u32(1))
      .add("Island_0/Islandsize", 1, Image::u32(32))
      .add("Island_0/MiddlePos", 41, Image::vec(16, 0, 0, 0))
      .add("Island_0/NumRenewsPoints", 2, Image::u32(0))
      .add("Island_0/NumSpawnPoints", 2, Image::u32(1))
      .add("Island_0/NumSpawnPoints_0", 41, Image::vec(14, 4.5, -2, 0))
      .add("Island_0/Persistence", 11, Image::f64(30.0))
      .add("Island_0/RandomOctaves", 11, Image::f64(1.5))
      .add("Island_0/Scale", 11, Image::f64(0.03))
      .add("NumIslands", 2, Image::u32(1));
  // Comparing the whole file also catches an extra key, which a check key by key would pass over.
  EXPECT_EQ(worldtest::readBytes(path), expected.bytes());
}

TEST_F(IslandFileTest, AWorldWithoutIslandsStillCountsThem) {
  ASSERT_TRUE(newManager().save());
  Image expected;
  // The entry takes 4 + 10 + 4 + 4 = 22 bytes, and with its 8 bytes in front the whole file is 30
  // bytes long.
  expected.add("NumIslands", 2, Image::u32(0));
  EXPECT_EQ(worldtest::readBytes(path), expected.bytes());
}

TEST_F(IslandFileTest, IslandsComeBackAsTheyWereSaved) {
  {
    // The braces end only the local handles, since the manager lives on in managers. Removing the
    // islands and running a frame is what empties the processing, so the count of 2 after loading
    // comes from the loaded islands alone.
    IslandManager& manager = newManager();
    auto first = islandWithFixedShape(manager, 32, false, Vector4d(16, 0, 0, 0));
    auto random = islandWithFixedShape(manager, 8, true, Vector4d(3.5, 0, 83.5, 0));
    // Differs from the 1.5 of the other island, so parameters swapped between the two would show.
    random->setRandomOctaves(1.25);
    first->onSpawnPositionFound(Vector4d(14, 4.5, -2, 0));
    first->onSpawnPositionFound(Vector4d(18, 5.5, 3, 0));
    random->addRenewPoint(std::make_shared<framework::Entity>(Vector4d(4, 2, 84, 0), processing));
    frame();
    ASSERT_TRUE(manager.save());
    manager.removeAllIslands();
    frame();
  }
  // The saved number is not trusted: it is worked out again on joining.
  edit([](framework::data::DataMap& map) { map.set("Island_1/IslandNumber", std::int32_t{9}); });

  IslandManager& loaded = newManager();
  ASSERT_TRUE(loaded.load());
  frame();
  EXPECT_EQ(islandsInProcessing(), 2);
  const auto islands = loaded.getIslands();
  ASSERT_EQ(islands.size(), 2u);
  // Map order: ascending middle x.
  const auto& random = islands[0];
  const auto& first = islands[1];
  EXPECT_EQ(first->getMiddlePosition(), Vector4d(16, 0, 0, 0));
  EXPECT_EQ(first->getSize(), 32);
  EXPECT_FALSE(first->isRandomIsland());
  // The first column is (16 - 32 / 2) / 8 = 0, which has number 1 in the row, so the 9 put into
  // the file has no effect.
  EXPECT_EQ(first->getIslandNumber(), 1);
  EXPECT_EQ(first->getSpawnPositions(), (std::vector<Vector4d>{Vector4d(14, 4.5, -2, 0), Vector4d(18, 5.5, 3, 0)}));
  EXPECT_TRUE(first->getRenewPoints().empty());
  EXPECT_EQ(first->getRandomOctaves(), 1.5);
  EXPECT_EQ(first->getPersistence(), 30.0);
  EXPECT_EQ(first->getScale(), 0.03);

  EXPECT_EQ(random->getMiddlePosition(), Vector4d(3.5, 0, 83.5, 0));
  EXPECT_EQ(random->getSize(), 8);
  EXPECT_TRUE(random->isRandomIsland());
  // A random island is not part of the numbered row and answers -1 even after joining.
  EXPECT_EQ(random->getIslandNumber(), -1);
  EXPECT_EQ(random->getRandomOctaves(), 1.25);
  EXPECT_EQ(random->getRenewPoints(), (std::vector<Vector4d>{Vector4d(4, 2, 84, 0)}));

  // Chunks find the loaded islands instead of making new ones.
  EXPECT_EQ(loaded.getIslandForChunk(ChunkIndex(3, 0, 0, 0), false), first);
  // A chunk of level 1 finds the island saved with y 0, because the level does not enter the
  // centre: 0 * 8 + 3.5 = 3.5 and 10 * 8 + 3.5 = 83.5.
  EXPECT_EQ(loaded.findRandomIslandAt(ChunkIndex(0, 1, 10, 0)), random);
}

TEST_F(IslandFileTest, LoadingTwiceKeepsOneEntityPerIsland) {
  writeOneIsland();
  IslandManager& manager = newManager();
  ASSERT_TRUE(manager.load());
  // No frame runs between the loads, so the second one meets an island that is still waiting to
  // join. The processing is counted as well as the manager, since a second entity there need not
  // show in the manager's list.
  ASSERT_TRUE(manager.load());
  frame();
  EXPECT_EQ(islandsInProcessing(), 1);
  EXPECT_EQ(manager.getIslands().size(), 1u);
}

// A damaged file is kept aside as ".bad"; the world goes on without it and
// makes its islands afresh.
TEST_F(IslandFileTest, DamagedFilesAreSetAside) {
  struct Case {
    const char* what;
    // Runs on the file writeOneIsland() has just saved and changes it on disk.
    std::function<void(IslandFileTest&)> damage;
  };
  const Case cases[] = {
      {"cut short", [](IslandFileTest& t) {
         Bytes bytes = worldtest::readBytes(t.path);
         // The file ends with the 4 value bytes of NumIslands. Taking 5 cuts into the tag too, so
         // the last entry is shorter than its stated length.
         bytes.resize(bytes.size() - 5);
         worldtest::writeBytes(t.path, bytes);
       }},
      {"island count beyond the file",
       [](IslandFileTest& t) { t.edit([](auto& map) { map.set("NumIslands", std::uint32_t{4000000000u}); }); }},
      {"an island counted but missing",
       [](IslandFileTest& t) { t.edit([](auto& map) { map.set("NumIslands", std::uint32_t{2}); }); }},
      {"spawn count beyond the file",
       [](IslandFileTest& t) {
         // Fits an unsigned 32-bit count but lies above the largest signed one, 2147483647, so it
         // also covers a count that would turn negative when read as signed.
         t.edit([](auto& map) { map.set("Island_0/NumSpawnPoints", std::uint32_t{3000000000u}); });
       }},
      {"a counted renew point missing",
       [](IslandFileTest& t) { t.edit([](auto& map) { map.set("Island_0/NumRenewsPoints", std::uint32_t{2}); }); }},
      {"a middle that is no position",
       [](IslandFileTest& t) {
         t.edit([](auto& map) {
           // Islands are looked up by their middle, and NaN is neither less than nor equal to
           // anything, so an island stored there could not be found again.
           map.set("Island_0/MiddlePos", Vector4d(std::numeric_limits<double>::quiet_NaN(), 0, 0, 0));
         });
       }},
      {"a renew point that is no position",
       [](IslandFileTest& t) {
         t.edit([](auto& map) {
           // Only the height is bad, so checking x and z alone would let it pass. The count stays
           // 1 and this entry replaces the good one.
           map.set("Island_0/NumRenewsPoints_0", Vector4d(1, std::numeric_limits<double>::infinity(), 0, 0));
         });
       }},
      {"a spawn position that is no position",
       [](IslandFileTest& t) {
         t.edit([](auto& map) {
           map.set("Island_0/NumSpawnPoints_0", Vector4d(std::numeric_limits<double>::quiet_NaN(), 0, 0, 0));
         });
       }},
      // Sizes the game never makes: odd (half a cell was lost), 0, negative,
      // between the sizes of the row, beyond them, or a random island's size
      // on a numbered one.
      {"an odd size", [](IslandFileTest& t) { t.edit([](auto& map) { map.set("Island_0/Islandsize", 33); }); }},
      {"size 0", [](IslandFileTest& t) { t.edit([](auto& map) { map.set("Island_0/Islandsize", 0); }); }},
      {"a negative size", [](IslandFileTest& t) { t.edit([](auto& map) { map.set("Island_0/Islandsize", -32); }); }},
      {"a size between the row's", [](IslandFileTest& t) {
         // 40 is even and lies between the row's 32 and 48, so a test for evenness and range would
         // accept it.
         t.edit([](auto& map) { map.set("Island_0/Islandsize", 40); });
       }},
      {"a size beyond the row's", [](IslandFileTest& t) {
         t.edit([](auto& map) { map.set("Island_0/Islandsize", 256); });
       }},
      {"a random island's size on a numbered island", [](IslandFileTest& t) {
         t.edit([](auto& map) { map.set("Island_0/Islandsize", 8); });
       }},
      {"a numbered island's size on a random island", [](IslandFileTest& t) {
         // The size stays 32, which is right for a numbered island. Size and flag have to be
         // judged together.
         t.edit([](auto& map) { map.set("Island_0/IsRandomIsland", true); });
       }},
      // Size taken from the wrong type reads as missing, which is no size.
      {"a size of the wrong type", [](IslandFileTest& t) {
         t.edit([](auto& map) { map.set("Island_0/Islandsize", 32.0); });
       }},
      {"more renew points than the island has ground for",
       [](IslandFileTest& t) {
         t.edit([](auto& map) {
           // 1025 is one more than the 32 * 32 = 1024 points allowed. Every counted entry is
           // written, so the load can fail only by the limit and not by a gap.
           const std::uint32_t count = 32 * 32 + 1;
           map.set("Island_0/NumRenewsPoints", count);
           for (std::uint32_t i = 0; i < count; ++i) {
             // Integer division spreads the points over distinct cells: i = 33 gives (1, 3, 1) and
             // i = 1024 gives (0, 3, 32).
             map.set("Island_0/NumRenewsPoints_" + std::to_string(i), Vector4d(i % 32, 3, i / 32, 0));
           }
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy set aside in the round before could otherwise pass for this round's.
    std::filesystem::remove(path + ".bad");
    writeOneIsland();
    c.damage(*this);
    // Has to be read before load(), which moves the file away from path.
    const Bytes damaged = worldtest::readBytes(path);

    worldtest::LogCapture log;
    IslandManager& manager = newManager();
    EXPECT_FALSE(manager.load());
    frame();
    EXPECT_EQ(islandsInProcessing(), 0);
    EXPECT_TRUE(manager.getIslands().empty());
    EXPECT_FALSE(log.matching({"[error] ", "islands file", path}).empty());
    EXPECT_EQ(worldtest::readBytes(path + ".bad"), damaged);
    EXPECT_FALSE(std::filesystem::exists(path));

    // The game goes on: new islands, a fresh file.
    manager.getIslandForChunk(ChunkIndex(0, 0, 0, 0), false);
    ASSERT_TRUE(manager.save());
    framework::data::DataMap fresh(path);
    // The default 99 tells an absent key from a wrong count.
    EXPECT_EQ(fresh.getOr<std::uint32_t>("NumIslands", 99), 1u);
    EXPECT_FALSE(fresh.contains("Island_1/MiddlePos"));
    // The next round expects no island in the processing after its failed load, so this one has to
    // go first.
    manager.removeAllIslands();
    frame();
  }
}

// Shape parameters no shape can use are not taken from the file: an island
// whose noise ran no octave would have no surface at all, and a huge scale
// or octave count drove the noise's cell sums past 64 bits.
TEST_F(IslandFileTest, UnusableShapeParametersKeepFreshOnes) {
  struct Case {
    const char* key;
    double value;
  };
  // NaN and infinity call for a finite check, but 0.5, 64, 1e300 and 1e-300 are finite and
  // positive, so both a lower and an upper limit are needed as well.
  const Case cases[] = {{"Island_0/RandomOctaves", 0.5},
                        {"Island_0/RandomOctaves", -3.0},
                        {"Island_0/RandomOctaves", std::numeric_limits<double>::quiet_NaN()},
                        {"Island_0/RandomOctaves", 1e9},
                        {"Island_0/RandomOctaves", 64.0},
                        {"Island_0/Persistence", std::numeric_limits<double>::infinity()},
                        {"Island_0/Persistence", 1e300},
                        {"Island_0/Persistence", 1e-300},
                        {"Island_0/Scale", std::numeric_limits<double>::quiet_NaN()},
                        {"Island_0/Scale", 1e300},
                        {"Island_0/Scale", -2.0}};
  for (const Case& c : cases) {
    // to_string prints six decimals, so 1e-300 reads as 0.000000 in the trace.
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
    writeOneIsland();
    edit([&](framework::data::DataMap& map) { map.set(c.key, c.value); });
    worldtest::LogCapture log;
    IslandManager& manager = newManager();
    // Unlike a bad size or position, a bad shape value does not make the file damaged: the load
    // succeeds and only that value is replaced.
    ASSERT_TRUE(manager.load());
    EXPECT_TRUE(log.contains("[warn ] Island Island_0: ")) << "the value is reported";
    EXPECT_TRUE(log.contains(" is out of range; the island keeps its own"));
    frame();
    const auto islands = manager.getIslands();
    ASSERT_EQ(islands.size(), 1u);
    const auto& island = islands[0];
    // The two values left alone pass with the 1.5, 30 or 0.03 from the file, the changed one with
    // what the new island made for itself.
    EXPECT_GE(island->getRandomOctaves(), 1.0);
    EXPECT_LE(island->getRandomOctaves(), 2.0);
    EXPECT_GE(island->getPersistence(), 10.0);
    EXPECT_LE(island->getPersistence(), 60.0);
    EXPECT_GE(island->getScale(), 0.02);
    EXPECT_LE(island->getScale(), 0.04);

    grelk::DensityLayer layer(ChunkIndex(2, 0, 0, 0));
    for (int s = 0; s < grelk::kSampleCount; ++s) {
      // Samples run z fastest, then y, then x, and start half a cell before the chunk: 2 * 8 - 0.5
      // = 15.5. For s = 100 the integer divisions give x 16.5, y 1.5 and z 0.5.
      layer[s] = Vector4d(15.5 + s / 81, -0.5 + (s / 9) % 9, -0.5 + s % 9, 1.0);
    }
    island->generateIslandDensity(layer);
    for (int s = 0; s < grelk::kSampleCount; ++s) ASSERT_TRUE(std::isfinite(layer[s].w)) << s;
    manager.removeAllIslands();
    frame();
  }
}

TEST_F(IslandFileTest, AKeyOfTheWrongTypeReadsAsMissing) {
  writeOneIsland();
  // The number is worked out again on joining, so the load can do without it and only warns. The
  // size has no such substitute, and the same mistake there rejects the file.
  edit([](framework::data::DataMap& map) { map.set("Island_0/IslandNumber", 1.0); });
  worldtest::LogCapture log;
  IslandManager& manager = newManager();
  ASSERT_TRUE(manager.load());
  EXPECT_TRUE(log.contains("[warn ] "));
  ASSERT_EQ(manager.getIslands().size(), 1u);
  EXPECT_EQ(manager.getIslands()[0]->getSize(), 32);
  frame();
}

// The sizes the island file takes are exactly those the row and the random
// islands are made with.
TEST(IslandSizes, AreTheOnesTheGameMakes) {
  // The last island of the row covers columns 244 to 259, so this range takes in every size step
  // and the columns beyond both ends.
  for (std::int32_t column = -3; column < 300; ++column) {
    EXPECT_TRUE(grelk::isIslandSize(IslandManager::islandMiddleFor(column).size, false)) << column;
  }
  EXPECT_TRUE(grelk::isIslandSize(grelk::Island::kRandomIslandSize, true));
  EXPECT_EQ(grelk::mostRenewPoints(8), 64u);
  EXPECT_EQ(grelk::mostRenewPoints(128), 16384u);
  EXPECT_EQ(grelk::mostRenewPoints(0), 0u);
  // Squaring -8 would give 64, so the sign has to be checked before the product.
  EXPECT_EQ(grelk::mostRenewPoints(-8), 0u);
}

}  // namespace
