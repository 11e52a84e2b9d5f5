#pragma once
// A new world in the game's OpenGL window (Xvfb) and the view from its
// island: frames read back from the graphics' screenshots, and measures of
// what a picture shows (bands of rows, smoothness, brightness steps).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/AwaitedFile.h"
#include "app/WorldTestSupport.h"
#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/rendering/IrrlichtInclude.h"
#include "game/app/GameStart.h"
#include "game/graphics/Graphics.h"
#include "game/player/CameraComponent.h"
#include "game/player/Player.h"
#include "game/player/PlayerFlyComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/physics/BulletShape.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/math/ChunkCoordinates.h"
#include "game/world/ChunkJobs.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/SkyDome.h"
#include "tests/support/RestWatch.h"
#include "tests/support/RunFolder.h"

namespace islandview {

namespace fs = std::filesystem;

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

// The dome's clouds are white to blue-grey (dimmed by the time of day); no
// clear colour of the game has as much blue as red, the day's colours
// being reddish and the flat colour yellow.
inline bool isCloud(const irr::video::SColor& c) { return c.getBlue() >= c.getRed() && c.getBlue() >= 24; }

// What a band of rows of the picture holds.
struct Band {
  long total = 0;
  long mostCommon = 0;              // pixels of the most common colour
  std::uint32_t commonest = 0;      // that colour
  std::size_t distinctColours = 0;  // at 5 bits per channel
  long clouds = 0;                  // pixels only the dome's clouds give
};

inline Band inspectRows(const Picture& picture, int firstRow, int endRow) {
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

// The largest difference of one colour channel between two colours.
inline int channelStep(const irr::video::SColor& a, const irr::video::SColor& b) {
  return std::max({std::abs(static_cast<int>(a.getRed()) - static_cast<int>(b.getRed())),
                   std::abs(static_cast<int>(a.getGreen()) - static_cast<int>(b.getGreen())),
                   std::abs(static_cast<int>(a.getBlue()) - static_cast<int>(b.getBlue()))});
}

// How smooth a region of a picture is, and how far a second picture of the
// same view departs from it.
struct Smoothness {
  long pixels = 0;
  long specks = 0;       // pixels far from all four neighbours
  long pairs = 0;        // neighbouring pairs, across and down
  long roughPairs = 0;   // pairs with a sharp step between them
  long changed = 0;      // pixels the second picture shows clearly otherwise
};

// Rows [firstRow, endRow) without the box around the crosshair.
inline Smoothness measureSmoothness(const Picture& picture, const Picture& later, int firstRow, int endRow) {
  constexpr int kSharp = 24;
  Smoothness m;
  const int w = picture.width(), h = picture.height();
  const int cx = w / 2, cy = h / 2;
  auto inCrosshair = [&](int x, int y) { return std::abs(x - cx) <= 8 && std::abs(y - cy) <= 8; };
  for (int y = std::max(firstRow, 1); y < std::min(endRow, h - 1); ++y) {
    for (int x = 1; x < w - 1; ++x) {
      if (inCrosshair(x, y)) continue;
      const irr::video::SColor c = picture.at(x, y);
      ++m.pixels;
      int far = 0;
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        far += channelStep(c, picture.at(x + dx, y + dy)) > kSharp;
      m.specks += far == 4;
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        if (inCrosshair(x + dx, y + dy) || y + dy >= endRow) continue;
        ++m.pairs;
        m.roughPairs += channelStep(c, picture.at(x + dx, y + dy)) > kSharp;
      }
      m.changed += channelStep(c, later.at(x, y)) > kSharp;
    }
  }
  return m;
}

// The mean brightness change from row y - 1 to row y over the columns
// [firstColumn, endColumn), in steps of 0 to 255.
inline double meanRowStep(const Picture& picture, int y, int firstColumn, int endColumn) {
  double sum = 0.0;
  int count = 0;
  for (int x = firstColumn; x < endColumn; ++x) {
    sum += static_cast<double>(picture.at(x, y).getLuminance()) - picture.at(x, y - 1).getLuminance();
    ++count;
  }
  return count > 0 ? sum / count : 0.0;
}

// Every chunk of the helper's loading extent around the centre is there,
// generated and, when it holds terrain, meshed (looked at on the helper's
// worker, which alone touches its chunk map).
inline bool regionMeshedAround(grelk::GridChunkHelper& helper, const framework::Vector4d& centre) {
  const grelk::ChunkIndex middle = framework::math::worldToChunkIndex(centre);
  const grelk::LoadingExtent extent = helper.getLoadingExtent();
  std::size_t missing = 1;
  const bool asked = helper.getWorker()->invokeAndWait([&] {
    missing = grelk::missingChunksAround(middle, extent, [&](const grelk::ChunkIndex& index) {
                const auto chunk = helper.findChunk(index);
                if (!chunk) return false;
                if (chunk->isNoIsland()) return true;
                return chunk->isChunkReady() &&
                       (chunk->isMeshed() || (!chunk->getDensityGrid() && !chunk->getLowerDensityGrid()));
              }).size();
  });
  return asked && missing == 0;
}

// A new world in the game's OpenGL window, and the view from its island.
class IslandView : public worldtest::WorldFixture {
 protected:
  IslandView() { parts.driverType = irr::video::EDT_OPENGL; }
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
    return helper && regionMeshedAround(*helper, place);
  }

  // Asks the graphics for a screenshot and waits until its file is written.
  std::string takeScreenshot() {
    tarvok_test::AwaitedFile written;
    if (!world->getGraphics() || !world->getGraphics()->takeScreenshot(written.callback())) return {};
    const std::string made = written.wait();
    if (!made.empty()) taken.push_back(made);
    return made;
  }

  // Starts a new world and waits until its start area is meshed.
  void startNewWorld(const std::vector<std::string>& options, const std::string& name) {
    makeOptions(options);
    startWorld();
    bus()->send(grelk::NewGameMessage(name));
    ASSERT_TRUE(waitFor([&] { return start->getCompletedStarts() >= 1; }));
    ASSERT_TRUE(
        waitFor([&] { return areaMeshed(grelk::GameStart::kStartPosition); }));
  }

  // One frame drawn at a given second of game time (the program clock the
  // shaders read), read back from the screenshot the graphics write. The
  // day's colour is set for that moment too, as the tick would.
  std::unique_ptr<Picture> frameAt(double gameSeconds) {
    tarvok_test::AwaitedFile written;
    onWorld([&] {
      const std::shared_ptr<grelk::Graphics> graphics = world->getGraphics();
      framework::setElapsedTime(gameSeconds / 1000.0);
      graphics->setDayFactor(framework::getDayFactor());
      graphics->takeScreenshot(written.callback());
      graphics->render();
    });
    const std::string made = written.wait();
    if (made.empty()) return nullptr;
    auto picture = std::make_unique<Picture>(made);
    std::error_code ignored;
    if (const char* keep = std::getenv("TARVOK_KEEP_SCREENSHOT")) {
      fs::copy_file(made, std::string(keep) + "frame_" + std::to_string(static_cast<long>(gameSeconds * 1000)) + ".png",
                    fs::copy_options::overwrite_existing, ignored);
    }
    fs::remove(made, ignored);
    return picture;
  }

  // The player stands on the ground of the start column, turned to face +z
  // and tilted down, so that ground fills the lower half and the sky the
  // top of the picture. Answers the picture row of the horizon.
  int lookOverTheIsland() { return lookFromTheIsland(kTilt); }

  // The same place, tilted by the angle (radians, positive down). The view
  // is the player's own camera: the player is moved and turned as the game
  // does it (a teleport, a look turn), never the engine camera behind its
  // back, which the camera component would put back at the next report.
  int lookFromTheIsland(float tilt) {
    const auto player = std::dynamic_pointer_cast<grelk::Player>(grelk::Gamestate::get().getPlayer());
    EXPECT_NE(player, nullptr) << "a new world has the real player";
    if (!player) return -1;
    // The body's set-up must have gone out before it is moved and turned.
    EXPECT_TRUE(waitFor([&] {
      const auto body = player->getBody();
      return body && player->getComponent<framework::component::PhysicsComponent>() == body && player->getCamera();
    })) << "the player's body and camera are there";
    framework::Vector4d ground;
    EXPECT_TRUE(start->getGrid()->findSurface(grelk::GameStart::kStartPosition, ground)) << "no ground at the start";
    const framework::Vector4d standAt(ground.x, ground.y + kStandHeight, ground.z, 0.0);
    player->teleport(standAt);
    const std::shared_ptr<grelk::CameraComponent> camera = player->getCamera();
    const framework::Vector4d facing = camera->getView();
    player->sendMessage(framework::messages::AddRotatePlayerMessage(-std::atan2(facing.x, facing.z), tilt));
    EXPECT_TRUE(waitFor([&] {
      const framework::Vector4d view = camera->getView();
      return std::abs(view.x) < 0.02 && std::abs(view.y + std::sin(tilt)) < 0.02 && view.z > 0.0;
    })) << "the view turns to +z, tilted by " << tilt;
    EXPECT_TRUE(waitFor([&] { return areaMeshed(standAt); }));
    // At rest on the ground: the body has woken on its terrain and landed.
    // Staying put is not enough: a body the physics holds still until its
    // chunks answer stays put in the air too (it asks again only as the
    // program clock runs on, which a test may stop), and falls later.
    const auto drive = player->getComponent<grelk::PlayerFlyComponent>();
    EXPECT_NE(drive, nullptr) << "the player has its drive";
    const auto shape = std::dynamic_pointer_cast<framework::bullet::BulletShape>(player->getBody());
    EXPECT_NE(shape, nullptr) << "the player's body is a physics shape";
    testsupport::RestWatch rest(1e-3, 5);
    EXPECT_TRUE(waitFor([&] {
      const framework::Vector4d now = player->getPosition();
      const bool standing = drive && drive->isStanding() && shape && !shape->isWaitingForChunk() &&
                            std::abs(now.y - ground.y) < 2.0;
      return rest.resting(now, standing, false, world->getTickCount());
    })) << "the player comes to rest on the ground";
    EXPECT_TRUE(waitTicks(30)) << "the meshes and the moved dome reach the scene";
    // Far ahead, level with the eye, along the engine camera's heading: where
    // the engine puts the horizon.
    int row = -1;
    onWorld([&] {
      irr::scene::ISceneManager* scene = world->getGraphics()->engineForTests().sceneManager;
      irr::scene::ICameraSceneNode* active = scene->getActiveCamera();
      ASSERT_NE(active, nullptr);
      const irr::core::vector3df from = active->getAbsolutePosition();
      irr::core::vector3df ahead = active->getTarget() - from;
      ahead.Y = 0.0f;
      ahead.normalize();
      row = scene->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(from + ahead * 10000.0f).Y;
    });
    return row;
  }

  // The player entity's centre above the ground it stands on.
  static constexpr double kStandHeight = 0.8;
  static constexpr float kTilt = 0.5f;  // radians below level

  std::shared_ptr<grelk::GameStart> start;
  std::vector<std::string> taken;
};

}  // namespace islandview
