// The sky dome on the null driver: the sun's circle around the player, the
// dome following the player up to its limit, and a dome that is never added
// or has no player to follow.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "framework/Gamestate.h"
#include "framework/rendering/IrrNode.h"
#include "game/scene/NodeFactory.h"
#include "game/graphics/SunLight.h"
#include "game/world/SkyDome.h"
#include "tests/graphics/SceneFixture.h"
#include "tests/support/RunFolder.h"

namespace {

using framework::Vector4d;
using grelk::SkyDome;

// Each test gets an initialised player at (10, 20, 30) and a dome that is built but not
// initialised, so a test chooses when init runs. The dome reports sun places into sunPlaces and
// reads its time from clock.
class SkyDomeTest : public tarvok_test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    grelk::installNodeFactory(factory);
    player = std::make_shared<framework::Entity>(Vector4d(10.0, 20.0, 30.0, 0.0), processing);
    player->init();  // it follows position messages from now on
    grelk::Gamestate::get().setPlayer(player);
    dome = std::make_shared<SkyDome>(
        processing,
        [this](const Vector4d& p) {
          std::lock_guard<std::mutex> lock(sunLock);
          sunPlaces.push_back(p);
        },
        [this] { return clock; });
  }
  // The game state outlives a single test, so the player is taken out of it first. The dome is
  // shut down only if the test initialised it, and released before the base fixture takes the
  // scene down.
  void TearDown() override {
    grelk::Gamestate::get().setPlayer(nullptr);
    player->shutdown();
    if (dome && dome->isInitialised()) dome->shutdown();
    dome.reset();
    SceneFixture::TearDown();
  }
  void movePlayer(const Vector4d& p) { player->sendMessage(framework::Entity::PositionMessage(p)); }
  // The node is read on the render thread. The result stays (-1, -1, -1) when there is no node, a
  // place that none of the tests expects.
  Vector4d domeNodePosition() {
    irr::core::vector3df at(-1, -1, -1);
    auto node = std::dynamic_pointer_cast<framework::irrlicht::IrrNode>(dome->getDomeNode());
    onRenderThread([&] {
      if (node && node->getSceneNode()) at = node->getSceneNode()->getPosition();
    });
    return Vector4d(at.X, at.Y, at.Z, 0.0);
  }
  // Returns a copy made under the lock, so a test can look through it while the callback is free
  // to append.
  std::vector<Vector4d> sunWrites() {
    std::lock_guard<std::mutex> lock(sunLock);
    return sunPlaces;
  }

  // The dome's model is read by the name the game uses.
  const testsupport::InRunFolder inRunFolder;
  // Seconds, read by the dome through its callback; a test sets it before calling update.
  double clock = 0.0;
  std::shared_ptr<framework::Entity> player;
  std::shared_ptr<SkyDome> dome;
  std::mutex sunLock;
  std::vector<Vector4d> sunPlaces;
};

// Allows for rounding in the circle's sine and cosine; w is not compared.
void expectNear(const Vector4d& expected, const Vector4d& actual) {
  EXPECT_NEAR(expected.x, actual.x, 1e-6);
  EXPECT_NEAR(expected.y, actual.y, 1e-6);
  EXPECT_NEAR(expected.z, actual.z, 1e-6);
}

TEST_F(SkyDomeTest, TheSunCirclesThePlayerOnceEveryTwoThousandSeconds) {
  dome->init();
  struct Case {
    double seconds;
    double dx, dy;
  };
  // The circle has a radius of 160 in the x-y plane. At 500 seconds a quarter is done, so the sun
  // stands at (10, 20 + 160, 30), straight above the player.
  const std::vector<Case> cases = {{0, 160, 0}, {500, 0, 160}, {1000, -160, 0}, {1500, 0, -160}, {2000, 160, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    clock = c.seconds;
    dome->update();
    const Vector4d expected(10.0 + c.dx, 20.0 + c.dy, 30.0, 0.0);
    expectNear(expected, dome->getLightPosition());
    // Stops the test here if nothing was written, since back() on an empty list is undefined.
    ASSERT_FALSE(sunWrites().empty());
    expectNear(expected, sunWrites().back());
  }
}

TEST_F(SkyDomeTest, TheDomeStopsFollowingPastItsLimitWhileTheSunAndEntityFollow) {
  dome->init();
  movePlayer(Vector4d(100.0, 5.0, -7.0, 0.0));
  dome->update();
  expectNear(Vector4d(100.0, 5.0, -7.0, 0.0), domeNodePosition());

  movePlayer(Vector4d(1700.0, 6.0, 1.0, 0.0));
  clock = 500.0;
  dome->update();
  // Past the limit the node keeps its last place; it is not moved to the limit's edge.
  expectNear(Vector4d(100.0, 5.0, -7.0, 0.0), domeNodePosition());
  // A quarter of the circle puts the sun at 6 + 160 = 166 in y, around the player's new place and
  // not the node's.
  expectNear(Vector4d(1700.0, 166.0, 1.0, 0.0), dome->getLightPosition());
  EXPECT_EQ(Vector4d(1700.0, 6.0, 1.0, 0.0), dome->getPosition());
}

TEST_F(SkyDomeTest, InitialisingBuildsTheNodeAndPutsTheSunAboveTheDome) {
  EXPECT_EQ(nullptr, dome->getDomeNode());
  dome->init();
  EXPECT_NE(nullptr, dome->getDomeNode());
  // Until the first update the sun's place ignores the player, who stands at (10, 20, 30).
  EXPECT_EQ(Vector4d(0.0, 160.0, 0.0, 0.0), dome->getLightPosition());
  EXPECT_TRUE(dome->isExcluded());
}

TEST_F(SkyDomeTest, ADomeNeverAddedOrWithoutAPlayerChangesNothing) {
  struct Case {
    const char* name;
    bool initialise;
    bool withPlayer;
  };
  for (const Case c : {Case{"never added", false, true}, Case{"no player", true, false}}) {
    SCOPED_TRACE(c.name);
    grelk::Gamestate::get().setPlayer(c.withPlayer ? player : nullptr);
    // The fixture's own dome is neither initialised nor updated in this test, so any entry in
    // sunPlaces would come from this one.
    auto other = std::make_shared<SkyDome>(
        processing,
        [this](const Vector4d& p) {
          std::lock_guard<std::mutex> lock(sunLock);
          sunPlaces.push_back(p);
        },
        [] { return 700.0; });
    if (c.initialise) other->init();
    const Vector4d lightBefore = other->getLightPosition();
    // At 700 seconds the sun would be 126 degrees round its circle, so an update that did not stop
    // early would show in the checks below.
    other->update();
    EXPECT_TRUE(sunWrites().empty());
    EXPECT_EQ(lightBefore, other->getLightPosition());
    EXPECT_EQ(Vector4d(), other->getPosition());
    EXPECT_EQ(c.initialise, other->getDomeNode() != nullptr);
    if (c.initialise) other->shutdown();
  }
}

TEST_F(SkyDomeTest, PlacingTheSunWhitensItsAmbientColourAndMovesIt) {
  irr::scene::ILightSceneNode* light = nullptr;
  onRenderThread([&] {
    light = device->getSceneManager()->addLightSceneNode();
    irr::video::SLight data = light->getLightData();
    // Four different values, so the checks can tell that red, green and blue become 1 while alpha
    // keeps its 0.4.
    data.AmbientColor = irr::video::SColorf(0.1f, 0.2f, 0.3f, 0.4f);
    light->setLightData(data);
    grelk::placeSunLight(light, Vector4d(1.5, 160.0, -2.0, 0.0));
  });
  onRenderThread([&] {
    const irr::video::SColorf ambient = light->getLightData().AmbientColor;
    EXPECT_FLOAT_EQ(1.0f, ambient.r);
    EXPECT_FLOAT_EQ(1.0f, ambient.g);
    EXPECT_FLOAT_EQ(1.0f, ambient.b);
    EXPECT_FLOAT_EQ(0.4f, ambient.a);
    // These coordinates are exact in float, so narrowing from double loses nothing and plain
    // equality holds.
    EXPECT_EQ(irr::core::vector3df(1.5f, 160.0f, -2.0f), light->getPosition());
  });
}

}  // namespace
