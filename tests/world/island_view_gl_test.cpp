// The view from the island of a new world in the game's own window (OpenGL
// under Xvfb), frame by frame at chosen moments of game time: looking up,
// the sky dome's clouds are smooth and hardly move from one second to the
// next; in the room the player starts in, the walls show no brightness step
// at eye height. The frames come through Graphics::takeScreenshot into the
// shared screenshots folder, each under a name of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "IslandViewTestSupport.h"

namespace {

using islandview::Band;
using islandview::IslandView;
using islandview::Picture;
using islandview::Smoothness;
using islandview::inspectRows;
using islandview::meanRowStep;
using islandview::measureSmoothness;

// Looking up from the island: the dome's clouds cover part of the sky, change
// gently from pixel to pixel (no lone specks) and hardly move in a second of
// game time.
TEST_F(IslandView, TheDomesCloudsAreSmoothAndDriftGently) {
  startNewWorld({}, "Clouds");
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(waitFor([&] { return start->getSkyDome()->getDomeNode() != nullptr; })) << "the dome has no node";
  const int horizon = lookFromTheIsland(-0.7f);
  ASSERT_FALSE(HasFailure());

  // Broad daylight, one second apart.
  constexpr double kNoon = 1000.0;
  const std::unique_ptr<Picture> first = frameAt(kNoon);
  const std::unique_ptr<Picture> second = frameAt(kNoon + 1.0);
  framework::resetClock();
  ASSERT_TRUE(first && first->loaded() && second && second->loaded()) << "no frame was written";
  ASSERT_EQ(first->width(), second->width());
  ASSERT_EQ(first->height(), second->height());
  const int skyEnd = std::min(horizon - 30, first->height());
  ASSERT_GT(skyEnd, first->height() / 2) << "the sky fills most of the picture";
  const Band sky = inspectRows(*first, 0, skyEnd);
  EXPECT_GT(sky.clouds, sky.total / 50) << "hardly a cloud: " << sky.clouds << " of " << sky.total;
  EXPECT_GE(sky.distinctColours, 8u) << "the sky is nearly one colour";

  const Smoothness m = measureSmoothness(*first, *second, 0, skyEnd);
  EXPECT_LE(m.specks, m.pixels / 5000) << "lone specks in the sky: " << m.specks << " of " << m.pixels;
  EXPECT_LE(m.roughPairs, m.pairs / 200) << "sharp steps between neighbours: " << m.roughPairs << " of " << m.pairs;
  EXPECT_LE(m.changed, m.pixels / 100) << "pixels changed within one second: " << m.changed << " of " << m.pixels;
}

// The room the player starts in, carved into a fixed island, seen level
// from the start position: the wall's brightness runs on across the
// screen's middle row, the eye height, where the terrain materials of the
// walls meet.
TEST_F(IslandView, TheStartRoomsWallsRunOnWithoutAStepAtEyeHeight) {
  startNewWorld({}, "Room");
  ASSERT_FALSE(HasFailure());
  const framework::Vector4d eye = grelk::GameStart::kStartPosition;
  grelk::Gamestate::get().getPlayer()->sendMessage(framework::Entity::PositionMessage(eye));
  ASSERT_TRUE(waitTicks(2));
  onWorld([&] {
    irr::scene::ICameraSceneNode* camera = world->getGraphics()->engineForTests().sceneManager->getActiveCamera();
    ASSERT_NE(camera, nullptr);
    const irr::core::vector3df from(static_cast<float>(eye.x), static_cast<float>(eye.y), static_cast<float>(eye.z));
    camera->setPosition(from);
    camera->updateAbsolutePosition();
    camera->setTarget(from + irr::core::vector3df(0.0f, 0.0f, 1.0f));
  });
  ASSERT_FALSE(HasFailure());
  const std::unique_ptr<Picture> frame = frameAt(10.0);
  framework::resetClock();
  ASSERT_TRUE(frame && frame->loaded()) << "no frame was written";

  // The wall left of the crosshair; to its right stand the start planks.
  const int middle = frame->height() / 2;
  const int endColumn = frame->width() / 2 - 12;
  const double across = meanRowStep(*frame, middle, 0, endColumn);
  double elsewhere = 0.0;
  for (int y = middle - 60; y <= middle + 60; ++y) {
    if (std::abs(y - middle) > 2) elsewhere = std::max(elsewhere, std::abs(meanRowStep(*frame, y, 0, endColumn)));
  }
  EXPECT_LE(std::abs(across), std::max(4.0, 2.0 * elsewhere))
      << "the wall's brightness steps by " << across << " at the middle row; elsewhere at most " << elsewhere;
}

}  // namespace
