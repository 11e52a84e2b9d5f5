// The grid's level file: read into the generator at init, written when the
// world has none (or a damaged one), never outside a world folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/world/LevelFile.h"
#include "game/world/SimplexTerrain.h"
#include "tests/world/GridTestSupport.h"
#include "tests/world/LogCapture.h"

namespace {

using worldtest::GridFixture;

// Checks how a grid and its terrain generator share six parameters through level.dat in the world
// folder. The tests that need a generator swap in a simplex one first, then either let initGrid
// meet a missing, damaged or partly unusable file, or call loadLevel directly. They compare the
// generator's block with the one drawn earlier, the one saved or the one decoded from disk.
// useSimplexTerrain has to run before parameters(), which reads through the pointer it sets.
class LevelTest : public GridFixture {
 protected:
  // One generator is held under two pointers: terrain is set before makeGrid so that the new grid
  // is built with it, and simplex keeps the concrete type for getParameters.
  void useSimplexTerrain() {
    simplex = std::make_shared<grelk::SimplexTerrain>();
    terrain = simplex;
    grid.reset();
    makeGrid(false);
  }
  std::string levelPath() const { return folder->path("level.dat"); }
  grelk::TerrainParameterBlock parameters() const {
    grelk::TerrainParameterBlock block;
    simplex->getParameters(block);
    return block;
  }
  std::shared_ptr<grelk::SimplexTerrain> simplex;
};

// Compares without a tolerance, since the values must come back from the file unchanged. A NaN in
// either block makes them differ.
bool sameBlock(const grelk::TerrainParameterBlock& a, const grelk::TerrainParameterBlock& b) {
  for (int i = 0; i < 6; ++i) {
    if (a.values[i] != b.values[i]) return false;
  }
  return true;
}

TEST_F(LevelTest, ANewWorldGetsALevelFileOfTheGeneratorsParameters) {
  useSimplexTerrain();
  const auto drawn = parameters();
  // Without this check, a file already lying in the folder could pass for the one initGrid writes.
  ASSERT_FALSE(std::filesystem::exists(levelPath()));
  initGrid();
  ASSERT_TRUE(std::filesystem::exists(levelPath()));
  EXPECT_EQ(std::filesystem::file_size(levelPath()), 100u);
  EXPECT_TRUE(sameBlock(parameters(), drawn)) << "the generator keeps its parameters";
  const auto bytes = worldtest::readBytes(levelPath());
  grelk::TerrainParameterBlock stored;
  ASSERT_TRUE(grelk::decodeLevelFile(bytes.data(), bytes.size(), stored));
  EXPECT_TRUE(sameBlock(stored, drawn));
}

TEST_F(LevelTest, AnExistingLevelFileSetsTheGenerator) {
  useSimplexTerrain();
  grelk::TerrainParameterBlock saved;
  saved.values[0] = 2.0;  // octaves
  saved.values[1] = 0.5;
  saved.values[2] = 0.03;
  saved.values[3] = 1.0;
  saved.values[4] = 0.25;
  saved.values[5] = 0.01;
  const auto image = grelk::encodeLevelFile(saved);
  worldtest::writeBytes(levelPath(), std::vector<unsigned char>(image.begin(), image.end()));
  EXPECT_TRUE(grid->loadLevel());
  EXPECT_TRUE(sameBlock(parameters(), saved));
  EXPECT_EQ(grid->getLevelFilePath(), levelPath());
}

TEST_F(LevelTest, ADamagedLevelFileIsSetAsideAndReplaced) {
  useSimplexTerrain();
  const auto drawn = parameters();
  // 37 bytes is too short for the 100-byte image, whatever the bytes hold.
  worldtest::writeBytes(levelPath(), std::vector<unsigned char>(37, 0xAB));
  initGrid();
  EXPECT_TRUE(sameBlock(parameters(), drawn));
  EXPECT_TRUE(std::filesystem::exists(levelPath() + ".bad"));
  EXPECT_EQ(std::filesystem::file_size(levelPath()), 100u);
}

// The world must look the same on its next start: the file is written
// again with the values the generator went on with.
TEST_F(LevelTest, ALevelFileWithAValueOutOfRangeIsWrittenAgainAsUsed) {
  useSimplexTerrain();
  const auto drawn = parameters();
  grelk::TerrainParameterBlock saved = drawn;
  saved.values[0] = 1.25;
  saved.values[2] = 1e300;  // scale: out of range
  const auto image = grelk::encodeLevelFile(saved);
  worldtest::writeBytes(levelPath(), std::vector<unsigned char>(image.begin(), image.end()));
  initGrid();
  // Only the value out of range falls back: 1.25 is kept from the file, while 1e300 gives way to
  // the drawn scale. Both the generator and the file must end up with this mix.
  grelk::TerrainParameterBlock expected = saved;
  expected.values[2] = drawn.values[2];
  EXPECT_TRUE(sameBlock(parameters(), expected));
  const auto bytes = worldtest::readBytes(levelPath());
  grelk::TerrainParameterBlock stored;
  ASSERT_TRUE(grelk::decodeLevelFile(bytes.data(), bytes.size(), stored));
  EXPECT_TRUE(sameBlock(stored, expected));
  EXPECT_FALSE(std::filesystem::exists(levelPath() + ".bad"));
}

TEST_F(LevelTest, WithoutAWorldFolderNothingIsWritten) {
  grid->setWorldFolder("");
  worldtest::LogCapture log;
  EXPECT_FALSE(grid->loadLevel());
  EXPECT_FALSE(grid->saveLevel()) << "a write that cannot happen is not reported as done";
  EXPECT_TRUE(log.contains("[error] No world folder for the level file"));
  EXPECT_EQ(grid->getChunkFilePath(framework::ChunkIndex(1, 2, 3, 0)), "");
  // The trailing slash must not change the path. The name joins x, y and z, keeps the minus sign
  // and leaves out the fourth component.
  grid->setWorldFolder(folder->folder() + "/");
  EXPECT_EQ(grid->getChunkFilePath(framework::ChunkIndex(1, -2, 3, 0)), folder->path("1_-2_3.chunk"));
}

}  // namespace
