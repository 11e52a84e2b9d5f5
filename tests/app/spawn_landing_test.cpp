// Every kind the spawn table makes, set down just above the terrain of a
// freshly generated world, comes to rest on that terrain: a kind with a body
// falls the short way onto the chunk's collision mesh and stays there (not
// through it, not off the island), a kind without one stays where it is put.
#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRunTestSupport.h"
#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/PhysicsComponent.h"
#include "game/app/GameContent.h"
#include "game/entities/SceneType.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "framework/Worker.h"
#include "tests/support/WaitFor.h"

namespace spawn_landing_test {

using framework::Vector4d;
using namespace grelk;

// How far above the found surface a kind is put down, and how close to that
// surface it must come to rest. Bodies are at most a few units tall, so a
// resting one's centre is within that of the surface; one that fell through
// the mesh or off the island ends far below.
constexpr double kDropHeight = 0.5;
constexpr double kBelowTolerance = 1.0;
constexpr double kAboveTolerance = 3.0;
// Unmoved for this long (many physics steps) counts as at rest.
constexpr std::chrono::milliseconds kRestSpan{300};

class SpawnLanding : public worldtest::GameRunFixture {
 protected:
  void SetUp() override {
    registerGameContent();
    prepareStart();
  }
  void TearDown() override {
    GameRunFixture::TearDown();
    unregisterGameContent();
  }

  // The terrain's top surface under the column, once its chunk is there.
  bool surfaceUnder(double x, double z, Vector4d& surface) {
    const std::shared_ptr<Grid> grid = start->getGrid();
    return testsupport::waitFor([&] { return grid->findSurface(Vector4d(x, 0.0, z, 0.0), surface) && surface.y != 0.0; });
  }

  // The chunk's collision body exists where the entity will fall.
  bool waitForCollisionAt(const Vector4d& at) {
    std::shared_ptr<GridChunkHelper> helper = start->getGrid()->getChunkHelper();
    return testsupport::waitFor([&] {
      bool ready = false;
      helper->getWorker()->invokeAndWait([&] {
        if (auto chunk = helper->findChunkAt(at)) ready = chunk->isPhysicsReady() && chunk->getPhysicsComponent() != nullptr;
      });
      return ready;
    });
  }
};

std::string describe(const Vector4d& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

TEST_F(SpawnLanding, EveryKindOfTheTableComesToRestOnTheTerrain) {
  startWorld();
  bus()->send(NewGameMessage("Landing"));
  ASSERT_TRUE(waitForStarts(1));

  const std::uint32_t kinds[] = {BUDDY,    AXE,          DRILL,        START_OBJECT, PORTAL,
                                 OIL_REFINERY, WOOD_LOG, FENCE,        METAL_TREE,   DROVEN_HOUSE,
                                 BOMB_GUN, DIRT_BOMB_TOOL, WEAPON_BLUE_EYE, CANNON,  GRELK_MINE_BOMB};
  struct Placed {
    std::uint32_t kind;
    std::shared_ptr<framework::Entity> entity;
    Vector4d surface;
  };
  std::vector<Placed> placed;
  int index = 0;
  for (std::uint32_t kind : kinds) {
    // Apart from each other (the log is 3 units long), in the start's row
    // of chunks.
    const double x = 6.0 + 4.0 * (index % 5), z = -4.0 + 4.0 * (index / 5);
    ++index;
    Vector4d surface;
    ASSERT_TRUE(surfaceUnder(x, z, surface)) << "no terrain under " << x << ", " << z;
    ASSERT_TRUE(waitForCollisionAt(surface));
    const Vector4d at(surface.x, surface.y + kDropHeight, surface.z, 0.0);
    std::shared_ptr<framework::Entity> entity = spawnEntityBySceneType(kind, at);
    ASSERT_NE(entity, nullptr) << kind;
    world->addEntity(entity);
    placed.push_back({kind, entity, surface});
  }

  for (const Placed& p : placed) {
    SCOPED_TRACE("scene type " + std::to_string(p.kind) + " over the surface at " + describe(p.surface));
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return p.entity->getStage() >= framework::LifecycleHooks::Started; }));
    const bool hasBody = p.entity->getComponent<framework::component::PhysicsComponent>() != nullptr;
    const double putAt = p.surface.y + kDropHeight;
    double lastY = NAN;
    auto stillSince = std::chrono::steady_clock::now();
    const bool rests = testsupport::waitFor([&] {
      const double y = p.entity->getPosition().y;
      const auto now = std::chrono::steady_clock::now();
      if (y != lastY) stillSince = now;
      lastY = y;
      // A falling body has not moved over many physics steps; a static
      // body (mass 0) never moves from where it was put.
      const bool settled = !hasBody || now - stillSince >= kRestSpan;
      return settled && y >= p.surface.y - kBelowTolerance && y <= p.surface.y + kAboveTolerance;
    });
    EXPECT_TRUE(rests) << (hasBody ? "a body" : "no body") << " ended at " << describe(p.entity->getPosition());
    if (!hasBody) {
      EXPECT_EQ(putAt, p.entity->getPosition().y) << "stays where it was put";
    }
  }
}

}  // namespace spawn_landing_test

