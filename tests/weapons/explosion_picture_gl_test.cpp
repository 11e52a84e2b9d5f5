// A blast seen through the game's own window (OpenGL under Xvfb): a red
// blast set off in front of the player shows its sprite sheet while it
// plays, and its smoke once it has ended. Each picture is compared with the
// one taken before the blast: the pixels that changed lie around the point
// where the blast stands on the screen. The program clock stands still from
// just before the first picture, so the blast's frame is the one the test
// sets, and the simulation is paused: bodies move by the wall clock (the
// smoke and the late sprites rise on bodies of their own), so on a slow
// machine they would have risen out of the blast's place before the picture
// was taken. Nothing in the view moves but what the test sets. The pictures
// are kept under the build folder ("weapons-screenshots").
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/entities/SceneType.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/items/ExplosionTypes.h"
#include "tests/support/ManualClock.h"
#include "world/IslandViewTestSupport.h"

namespace explosion_picture_gl_test {

namespace fs = std::filesystem;
using framework::Vector4d;
using islandview::Picture;

// How the pixels that differ between two pictures lie around a point.
struct Change {
  long changed = 0;      // pixels clearly different
  long nearPoint = 0;    // of those, within the radius of the point
  double centreX = 0.0;  // their mean place
  double centreY = 0.0;
};

Change compare(const Picture& before, const Picture& after, int px, int py, double radius) {
  constexpr int kClear = 24;  // a step no dithering or rounding makes
  Change c;
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      if (islandview::channelStep(before.at(x, y), after.at(x, y)) <= kClear) continue;
      ++c.changed;
      c.centreX += x;
      c.centreY += y;
      if (std::hypot(x - px, y - py) <= radius) ++c.nearPoint;
    }
  }
  if (c.changed > 0) {
    c.centreX /= c.changed;
    c.centreY /= c.changed;
  }
  return c;
}

class ExplosionPicture : public islandview::IslandView {
 protected:
  void TearDown() override {
    clock.reset();
    IslandView::TearDown();
  }

  // A picture of the current view, kept under the build folder by name.
  std::unique_ptr<Picture> picture(const std::string& name) {
    const std::string file = takeScreenshot();
    if (file.empty()) return nullptr;
    const fs::path kept = fs::path(TARVOK_RUN_FOLDER).parent_path() / "weapons-screenshots";
    std::error_code ignored;
    fs::create_directories(kept, ignored);
    fs::copy_file(file, kept / (name + ".png"), fs::copy_options::overwrite_existing, ignored);
    return std::make_unique<Picture>(file);
  }

  // The screen point of a place, and the screen length of a span beside it.
  void project(const Vector4d& at, double span, int& x, int& y, double& length) {
    onWorld([&] {
      irr::scene::ISceneManager* scene = world->getGraphics()->engineForTests().sceneManager;
      irr::scene::ICameraSceneNode* camera = scene->getActiveCamera();
      ASSERT_NE(camera, nullptr);
      const irr::core::vector3df place(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z));
      irr::core::vector3df right = (camera->getTarget() - camera->getAbsolutePosition()).crossProduct(camera->getUpVector());
      right.normalize();
      const auto centre = scene->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(place);
      const auto side =
          scene->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(place + right * static_cast<float>(span));
      x = centre.X;
      y = centre.Y;
      length = std::hypot(side.X - centre.X, side.Y - centre.Y);
    });
  }

  // Where the engine camera looks from, and along which unit direction.
  void cameraRay(Vector4d& from, Vector4d& along) {
    onWorld([&] {
      irr::scene::ICameraSceneNode* camera =
          world->getGraphics()->engineForTests().sceneManager->getActiveCamera();
      ASSERT_NE(camera, nullptr);
      const irr::core::vector3df eye = camera->getAbsolutePosition();
      irr::core::vector3df view = camera->getTarget() - eye;
      view.normalize();
      from = Vector4d(eye.X, eye.Y, eye.Z, 0.0);
      along = Vector4d(view.X, view.Y, view.Z, 0.0);
    });
  }

  std::optional<testsupport::ManualClock> clock;
};

TEST_F(ExplosionPicture, ItsSpriteFramesAndThenItsSmokeShowAroundTheBlast) {
  startNewWorld({"--noskybox"}, "Blast");
  ASSERT_FALSE(HasFailure());
  // Nearly level, so that a blast a few units ahead stands clear of the ground.
  lookFromTheIsland(0.1f);
  ASSERT_FALSE(HasFailure());
  clock.emplace();
  world->setSimulationPaused(true);
  const double still = framework::getElapsedSeconds();
  ASSERT_TRUE(waitTicks(10)) << "the still clock reaches the scene";
  const auto before = picture("explosion_before");
  ASSERT_TRUE(before && before->loaded());

  Vector4d eye, view;
  cameraRay(eye, view);
  const Vector4d at = eye + view * 8.0;
  // The fire bomb's red blast: sprites, secondary sprites and smoke, no crater.
  auto blast = std::make_shared<grelk::Explosion>(at, bus(), Vector4d(), 2.0, grelk::explosionTypeExplosionRed(), true,
                                                  grelk::kBlastDurationMs);
  bus()->addEntity(blast);
  // Started on the still clock: its time counts from there.
  ASSERT_TRUE(waitFor([&] { return blast->getStage() == 2 && blast->getCurrentFrame() == 0; }))
      << "the blast never showed its first frame";
  // A fifth of its time: frame 12 of the 64.
  clock->set(still + 0.16);
  ASSERT_TRUE(waitFor([&] { return blast->getCurrentFrame() >= 12; })) << "frame " << blast->getCurrentFrame();
  ASSERT_TRUE(waitTicks(5)) << "the frame reaches the scene";
  const auto during = picture("explosion_during");
  ASSERT_TRUE(during && during->loaded());

  int px = 0, py = 0;
  double reach = 0.0;
  // The sprite (radius 2) and the secondary sprites around it.
  project(at, 4.0, px, py, reach);
  ASSERT_FALSE(HasFailure());
  ASSERT_GT(px, 0);
  ASSERT_LT(px, before->width());
  ASSERT_GT(py, 0);
  ASSERT_LT(py, before->height());

  const Change sprite = compare(*before, *during, px, py, reach);
  EXPECT_GT(sprite.changed, 400) << "the blast hardly shows";
  EXPECT_GT(sprite.nearPoint, sprite.changed * 9 / 10)
      << sprite.nearPoint << " of " << sprite.changed << " changed pixels within " << reach << " of (" << px << ", "
      << py << ")";
  EXPECT_LT(std::hypot(sprite.centreX - px, sprite.centreY - py), reach / 2)
      << "changes centred at (" << sprite.centreX << ", " << sprite.centreY << ")";

  // Past its end: the blast is gone and its smoke stands where it was.
  clock->set(still + 0.85);
  ASSERT_TRUE(waitFor([&] { return blast->hasEnded(); }));
  ASSERT_TRUE(waitFor([&] {
    for (const auto& e : bus()->getEntityList()) {
      const auto smoke = std::dynamic_pointer_cast<grelk::Explosion>(e);
      if (smoke && smoke->getType() == grelk::explosionTypeSmoke1() && smoke->getCurrentFrame() >= 0) return true;
    }
    return false;
  })) << "no smoke shows";
  ASSERT_TRUE(waitTicks(5)) << "the smoke reaches the scene";
  const auto smoke = picture("explosion_smoke");
  ASSERT_TRUE(smoke && smoke->loaded());
  const Change left = compare(*before, *smoke, px, py, reach);
  EXPECT_GT(left.changed, 200) << "the smoke hardly shows";
  EXPECT_GT(left.nearPoint, left.changed * 9 / 10)
      << left.nearPoint << " of " << left.changed << " changed pixels within " << reach << " of (" << px << ", " << py
      << ")";
}

}  // namespace explosion_picture_gl_test
