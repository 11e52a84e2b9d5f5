// A new world seen through the game's own window (OpenGL under Xvfb): once
// the start area is meshed, a screenshot taken through the graphics'
// back-buffer capture shows the sky above the horizon, terrain below it and
// the crosshair at the centre. Two worlds are compared: one with its sky
// dome, whose clouds cover part of the sky, and one started with
// "--noskybox", whose sky is the one flat colour every frame is cleared to.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "IslandViewTestSupport.h"

namespace {

namespace fs = std::filesystem;
using islandview::Band;
using islandview::IslandView;
using islandview::Picture;
using islandview::inspectRows;

bool isWhite(const irr::video::SColor& c) { return c.getRed() == 255 && c.getGreen() == 255 && c.getBlue() == 255; }

bool closeTo(const irr::video::SColor& a, std::uint32_t b, int tolerance) {
  const irr::video::SColor c(b);
  return std::abs(static_cast<int>(a.getRed()) - static_cast<int>(c.getRed())) <= tolerance &&
         std::abs(static_cast<int>(a.getGreen()) - static_cast<int>(c.getGreen())) <= tolerance &&
         std::abs(static_cast<int>(a.getBlue()) - static_cast<int>(c.getBlue())) <= tolerance;
}

struct SkyCase {
  const char* name;
  std::vector<std::string> options;
  bool dome;
};

void PrintTo(const SkyCase& c, std::ostream* out) { *out << c.name; }

class TerrainScreenshotTest : public IslandView, public testing::WithParamInterface<SkyCase> {};

TEST_P(TerrainScreenshotTest, ANewWorldShowsItsSkyAboveTheHorizonTerrainBelowAndTheCrosshair) {
  startNewWorld(GetParam().options, "Screenshot");
  ASSERT_FALSE(HasFailure());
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
