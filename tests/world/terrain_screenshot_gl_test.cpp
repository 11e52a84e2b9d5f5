// A new world seen through the game's own window (OpenGL under Xvfb): once
// the start area is meshed, a screenshot taken through the graphics'
// back-buffer capture shows terrain below the horizon, not only sky, and
// the crosshair at the centre. The world runs without its sky dome, so that
// the sky is one flat colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/WorldTestSupport.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/rendering/IrrlichtInclude.h"
#include "game/app/GameStart.h"
#include "game/graphics/Graphics.h"
#include "game/world/ChunkCoordinates.h"
#include "game/world/ChunkJobs.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "game/world/GridChunkMarchingCubes.h"

namespace {

namespace fs = std::filesystem;

// The screenshots folder of the run folder (the graphics write there).
std::set<std::string> screenshotFiles() {
  std::set<std::string> found;
  std::error_code error;
  if (!fs::is_directory("screenshots", error)) return found;
  for (const auto& entry : fs::directory_iterator("screenshots", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("screenshot_", 0) == 0 && entry.path().extension() == ".png") found.insert(entry.path().string());
  }
  return found;
}

// A picture read back through the engine's own image loader (null driver).
class Picture {
 public:
  explicit Picture(const std::string& path) {
    irr::SIrrlichtCreationParameters p;
    p.DriverType = irr::video::EDT_NULL;
    p.LoggingLevel = irr::ELL_NONE;
    m_Device = irr::createDeviceEx(p);
    if (m_Device) m_Image = m_Device->getVideoDriver()->createImageFromFile(path.c_str());
  }
  ~Picture() {
    if (m_Image) m_Image->drop();
    if (m_Device) m_Device->drop();
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool loaded() const { return m_Image != nullptr; }
  int width() const { return static_cast<int>(m_Image->getDimension().Width); }
  int height() const { return static_cast<int>(m_Image->getDimension().Height); }
  irr::video::SColor at(int x, int y) const { return m_Image->getPixel(x, y); }

 private:
  irr::IrrlichtDevice* m_Device = nullptr;
  irr::video::IImage* m_Image = nullptr;
};

bool isWhite(const irr::video::SColor& c) { return c.getRed() == 255 && c.getGreen() == 255 && c.getBlue() == 255; }

// Without the sky dome the sky is one flat colour (whatever the frame is
// cleared to after the day's tint and the effects), so a frame of sky alone
// is a single colour. Terrain is textured and lit: many colours, none of
// them covering most of the picture.
struct ScreenShare {
  long total = 0;
  long mostCommon = 0;              // pixels of the most common colour
  std::size_t distinctColours = 0;  // at 5 bits per channel
};

ScreenShare inspectLowerHalf(const Picture& picture) {
  ScreenShare share;
  std::map<std::uint32_t, long> counts;
  std::set<std::uint32_t> colours;
  for (int y = picture.height() / 2 + 8; y < picture.height(); ++y) {  // below the crosshair
    for (int x = 0; x < picture.width(); ++x) {
      const irr::video::SColor c = picture.at(x, y);
      ++share.total;
      share.mostCommon = std::max(share.mostCommon, ++counts[c.color & 0x00ffffffu]);
      colours.insert((c.getRed() >> 3) << 10 | (c.getGreen() >> 3) << 5 | (c.getBlue() >> 3));
    }
  }
  share.distinctColours = colours.size();
  return share;
}

class TerrainScreenshotTest : public worldtest::WorldFixture {
 protected:
  TerrainScreenshotTest() { parts.driverType = irr::video::EDT_OPENGL; }

  void SetUp() override {
    start = std::make_shared<grelk::GameStart>();
    start->setGridHook([](grelk::Grid& grid) {
      grid.getChunkHelper()->overrideLoadingExtent(grelk::LoadingExtent{3, 2, 3});
    });
    start->installInto(parts);
  }
  void TearDown() override {
    WorldFixture::TearDown();
    start.reset();
    std::error_code ignored;
    for (const std::string& file : taken) fs::remove(file, ignored);
    fs::remove("screenshots", ignored);  // only when nothing else is in it
  }

  // Every chunk around the start within the extent is there, generated and,
  // when it holds terrain, meshed.
  bool startAreaMeshed() {
    const std::shared_ptr<grelk::Grid> grid = start->getGrid();
    const std::shared_ptr<grelk::GridChunkHelper> helper = grid ? grid->getChunkHelper() : nullptr;
    if (!helper) return false;
    const grelk::ChunkIndex centre = grelk::worldToChunkIndex(grelk::GameStart::kStartPosition);
    const grelk::LoadingExtent extent = helper->getLoadingExtent();
    std::size_t missing = 1;
    helper->getWorker()->invokeAndWait([&] {
      missing = grelk::missingChunksAround(centre, extent, [&](const grelk::ChunkIndex& index) {
                  const auto chunk = helper->findChunk(index);
                  if (!chunk) return false;
                  if (chunk->isNoIsland()) return true;
                  return chunk->isChunkReady() &&
                         (chunk->isMeshed() || (!chunk->getDensityGrid() && !chunk->getLowerDensityGrid()));
                }).size();
    });
    return missing == 0;
  }

  // Asks the graphics for a screenshot and waits for its file.
  std::string takeScreenshot() {
    const std::set<std::string> before = screenshotFiles();
    // The file name has whole seconds: a second screenshot within the same
    // second would replace an older one, so wait for a fresh second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    if (!world->getGraphics() || !world->getGraphics()->takeScreenshot()) return {};
    std::string made;
    waitFor([&] {
      for (const std::string& file : screenshotFiles()) {
        if (!before.count(file)) made = file;
      }
      return !made.empty();
    });
    if (!made.empty()) taken.push_back(made);
    return made;
  }

  std::shared_ptr<grelk::GameStart> start;
  std::vector<std::string> taken;
};

TEST_F(TerrainScreenshotTest, ANewWorldShowsTerrainBelowTheHorizonAndTheCrosshair) {
  makeOptions({"--noskybox"});  // the sky is then one flat colour
  startWorld();
  bus()->send(grelk::NewGameMessage("Screenshot"));
  ASSERT_TRUE(waitFor([&] { return start->getCompletedStarts() >= 1; }, std::chrono::milliseconds(60000)));
  ASSERT_TRUE(waitFor([&] { return startAreaMeshed(); }, std::chrono::milliseconds(60000)));
  ASSERT_TRUE(waitTicks(30)) << "the meshes reach the scene";

  const std::string file = takeScreenshot();
  ASSERT_FALSE(file.empty()) << "no screenshot was written";
  Picture picture(file);
  ASSERT_TRUE(picture.loaded()) << file;

  // Below the horizon: most pixels differ from the flat sky, and they are
  // not one colour either.
  const ScreenShare lower = inspectLowerHalf(picture);
  EXPECT_LT(lower.mostCommon, lower.total / 2) << "one colour covers " << lower.mostCommon << " of " << lower.total;
  EXPECT_GE(lower.distinctColours, 32u) << "the lower half is nearly one colour";

  // The crosshair: a white plus, ten pixels long and two wide, at the centre.
  const int cx = picture.width() / 2, cy = picture.height() / 2;
  for (const auto& [x, y] : {std::pair{cx, cy}, std::pair{cx - 1, cy}, std::pair{cx, cy - 4}, std::pair{cx, cy + 4},
                             std::pair{cx - 4, cy}, std::pair{cx + 4, cy}}) {
    EXPECT_TRUE(isWhite(picture.at(x, y))) << "crosshair pixel (" << x << ", " << y << ") is "
                                           << std::hex << picture.at(x, y).color;
  }
}

}  // namespace
