// A new world seen through the game's own window (OpenGL under Xvfb): once
// the start area is meshed, a screenshot taken through the graphics'
// back-buffer capture shows the sky above the horizon, terrain below it and
// the crosshair at the centre. Two worlds are compared: one with its sky
// dome, whose clouds cover part of the sky, and one started with
// "--noskybox", whose sky is the one flat colour every frame is cleared to.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/WorldTestSupport.h"
#include "framework/Entity.h"
#include "framework/Gamestate.h"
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
#include "game/world/SkyDome.h"
#include "tests/support/RunFolder.h"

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

bool closeTo(const irr::video::SColor& a, std::uint32_t b, int tolerance) {
  const irr::video::SColor c(b);
  return std::abs(static_cast<int>(a.getRed()) - static_cast<int>(c.getRed())) <= tolerance &&
         std::abs(static_cast<int>(a.getGreen()) - static_cast<int>(c.getGreen())) <= tolerance &&
         std::abs(static_cast<int>(a.getBlue()) - static_cast<int>(c.getBlue())) <= tolerance;
}

// The dome's clouds are white to blue-grey (dimmed by the time of day); no
// clear colour of the game has as much blue as red, the day's colours
// being reddish and the flat colour yellow.
bool isCloud(const irr::video::SColor& c) { return c.getBlue() >= c.getRed() && c.getBlue() >= 24; }

// What a band of rows of the picture holds.
struct Band {
  long total = 0;
  long mostCommon = 0;              // pixels of the most common colour
  std::uint32_t commonest = 0;      // that colour
  std::size_t distinctColours = 0;  // at 5 bits per channel
  long clouds = 0;                  // pixels only the dome's clouds give
};

Band inspectRows(const Picture& picture, int firstRow, int endRow) {
  Band band;
  std::map<std::uint32_t, long> counts;
  std::set<std::uint32_t> colours;
  for (int y = std::max(firstRow, 0); y < std::min(endRow, picture.height()); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const irr::video::SColor c = picture.at(x, y);
      ++band.total;
      const long n = ++counts[c.color | 0xff000000u];
      if (n > band.mostCommon) {
        band.mostCommon = n;
        band.commonest = c.color | 0xff000000u;
      }
      colours.insert((c.getRed() >> 3) << 10 | (c.getGreen() >> 3) << 5 | (c.getBlue() >> 3));
      band.clouds += isCloud(c);
    }
  }
  band.distinctColours = colours.size();
  return band;
}

struct SkyCase {
  const char* name;
  std::vector<std::string> options;
  bool dome;
};

void PrintTo(const SkyCase& c, std::ostream* out) { *out << c.name; }

class TerrainScreenshotTest : public worldtest::WorldFixture, public testing::WithParamInterface<SkyCase> {
 protected:
  TerrainScreenshotTest() { parts.driverType = irr::video::EDT_OPENGL; }
  // The terrain's textures and shaders are read by the names the game uses.
  const testsupport::InRunFolder inRunFolder;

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

  // Every chunk around a place within the extent is there, generated and,
  // when it holds terrain, meshed.
  bool areaMeshed(const framework::Vector4d& place) {
    const std::shared_ptr<grelk::Grid> grid = start->getGrid();
    const std::shared_ptr<grelk::GridChunkHelper> helper = grid ? grid->getChunkHelper() : nullptr;
    if (!helper) return false;
    const grelk::ChunkIndex centre = grelk::worldToChunkIndex(place);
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

  // The stand-in player starts enclosed by the island's rock, so the view
  // moves to a few units above the ground of the start column, heading the
  // way the player's camera faces (+z) and tilted down, so that ground fills
  // the lower half and the sky the top of the picture. Answers the picture
  // row of the horizon.
  int lookOverTheIsland() {
    framework::Vector4d ground;
    EXPECT_TRUE(start->getGrid()->findSurface(grelk::GameStart::kStartPosition, ground)) << "no ground at the start";
    const framework::Vector4d eye(ground.x, ground.y + kEyeHeight, ground.z, 0.0);
    grelk::Gamestate::get().getPlayer()->sendMessage(framework::Entity::PositionMessage(eye));
    // The camera node has moved once this runs on the render thread.
    const irr::core::vector3df from(static_cast<float>(eye.x), static_cast<float>(eye.y), static_cast<float>(eye.z));
    const irr::core::vector3df ahead(0.0f, 0.0f, 1.0f);
    onWorld([&] {
      irr::scene::ICameraSceneNode* camera = world->getGraphics()->getSceneManager()->getActiveCamera();
      ASSERT_NE(camera, nullptr);
      camera->setTarget(from + ahead * std::cos(kTilt) - irr::core::vector3df(0, 1, 0) * std::sin(kTilt));
    });
    EXPECT_TRUE(waitFor([&] { return areaMeshed(eye); }));
    EXPECT_TRUE(waitTicks(30)) << "the meshes and the moved dome reach the scene";
    // Far ahead at eye height: where the engine puts the horizon.
    int row = -1;
    onWorld([&] {
      irr::scene::ISceneManager* scene = world->getGraphics()->getSceneManager();
      row = scene->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(from + ahead * 10000.0f).Y;
    });
    return row;
  }

  static constexpr double kEyeHeight = 3.0;
  static constexpr float kTilt = 0.5f;  // radians below level

  std::shared_ptr<grelk::GameStart> start;
  std::vector<std::string> taken;
};

TEST_P(TerrainScreenshotTest, ANewWorldShowsItsSkyAboveTheHorizonTerrainBelowAndTheCrosshair) {
  makeOptions(GetParam().options);
  startWorld();
  bus()->send(grelk::NewGameMessage("Screenshot"));
  ASSERT_TRUE(waitFor([&] { return start->getCompletedStarts() >= 1; }));
  ASSERT_TRUE(waitFor([&] { return areaMeshed(grelk::GameStart::kStartPosition); }));
  if (GetParam().dome) {
    ASSERT_TRUE(waitFor([&] { return start->getSkyDome()->getDomeNode() != nullptr; })) << "the dome has no node";
  } else {
    ASSERT_EQ(start->getSkyDome()->getDomeNode(), nullptr) << "a dome node without the sky dome";
  }
  const int horizon = lookOverTheIsland();
  ASSERT_FALSE(HasFailure());

  const std::string file = takeScreenshot();
  ASSERT_FALSE(file.empty()) << "no screenshot was written";
  Picture picture(file);
  ASSERT_TRUE(picture.loaded()) << file;
  const std::uint32_t clearColour = world->getGraphics()->getClearColour();
  ASSERT_GT(horizon, 60) << "the sky is in the picture";
  ASSERT_LT(horizon, picture.height() / 2 - 60) << "the ground fills the lower half";

  // Above the horizon, clear of it.
  const Band sky = inspectRows(picture, 0, horizon - 30);
  if (GetParam().dome) {
    // Clouds over part of it, the clear colour between them.
    EXPECT_GT(sky.clouds, sky.total / 50) << "hardly a cloud: " << sky.clouds << " of " << sky.total;
    EXPECT_LT(sky.clouds, sky.total * 9 / 10) << "the dome's clouds cover the whole sky";
    EXPECT_GE(sky.distinctColours, 8u) << "the sky is nearly one colour";
  } else {
    // One flat colour: the one the frame was cleared with.
    EXPECT_EQ(sky.clouds, 0) << "a cloud without the sky dome";
    EXPECT_GT(sky.mostCommon, sky.total * 19 / 20) << "the sky is not one colour";
    EXPECT_TRUE(closeTo(irr::video::SColor(sky.commonest), clearColour, 8))
        << std::hex << "the sky is " << sky.commonest << ", the frame is cleared with " << clearColour;
  }

  // Below the horizon: most pixels differ from any flat sky, and they are
  // not one colour either.
  const Band ground = inspectRows(picture, picture.height() / 2 + 8, picture.height());  // below the crosshair
  EXPECT_LT(ground.mostCommon, ground.total / 2) << "one colour covers " << ground.mostCommon << " of " << ground.total;
  EXPECT_GE(ground.distinctColours, 32u) << "the lower half is nearly one colour";

  // The crosshair: a white plus, ten pixels long and two wide, at the centre.
  const int cx = picture.width() / 2, cy = picture.height() / 2;
  for (const auto& [x, y] : {std::pair{cx, cy}, std::pair{cx - 1, cy}, std::pair{cx, cy - 4}, std::pair{cx, cy + 4},
                             std::pair{cx - 4, cy}, std::pair{cx + 4, cy}}) {
    EXPECT_TRUE(isWhite(picture.at(x, y))) << "crosshair pixel (" << x << ", " << y << ") is "
                                           << std::hex << picture.at(x, y).color;
  }
  if (const char* keep = std::getenv("TARVOK_KEEP_SCREENSHOT")) {
    fs::copy_file(file, std::string(keep) + GetParam().name + ".png", fs::copy_options::overwrite_existing);
  }
}

INSTANTIATE_TEST_SUITE_P(Sky, TerrainScreenshotTest,
                         testing::Values(SkyCase{"WithTheSkyDome", {}, true},
                                         SkyCase{"WithoutTheSkyDome", {"--noskybox"}, false}),
                         [](const testing::TestParamInfo<SkyCase>& info) { return std::string(info.param.name); });

}  // namespace
