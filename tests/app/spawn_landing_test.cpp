// Every kind the spawn table makes, set down on the terrain of a freshly
// generated world at the surface point the grid finds, comes to rest on that
// terrain: a kind with a falling body settles on the chunk's collision mesh
// (not through it, not off the island, not hanging in the air), a kind on a
// fixed body or without one stays exactly where it was put.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRunTestSupport.h"
#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/PhysicsComponent.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/app/GameContent.h"
#include "game/entities/SceneType.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "framework/Worker.h"
#include "tests/support/RunFolder.h"
#include "tests/support/WaitFor.h"

namespace spawn_landing_test {

using framework::Vector4d;
using namespace grelk;

enum class Body { None, Fixed, Falling };

struct Kind {
  std::uint32_t sceneType;
  Body body;
  // How far above the surface it is set down: a falling body starts clear
  // of the ground (a thin box put with its centre on the surface starts
  // inside the collision mesh and is pushed through it).
  double setAbove;
  // How far above the surface the entity's position may rest: a body's
  // position is its centre.
  double restsAbove;
};

// The stand-ins of the creators still to come (tools, weapons) and the oil
// refinery have no body; scenery and portals stand on fixed ones; the wood
// log (a 3 x 0.3 x 0.3 box) and the mine grelk (0.8 x 0.3 x 0.8, mass 500)
// fall, each where the terrain around its resting place is whole. The buddy
// walks off on its own, so it never rests: its landing is tested beside its
// class.
const Kind kKinds[] = {
    {AXE, Body::None, 0.0, 0.0},           {DRILL, Body::None, 0.0, 0.0},
    {START_OBJECT, Body::Fixed, 0.0, 0.0}, {PORTAL, Body::Fixed, 0.0, 0.0},       {OIL_REFINERY, Body::None, 0.0, 0.0},
    {WOOD_LOG, Body::Falling, 1.0, 0.5},  {FENCE, Body::Fixed, 0.0, 0.0},        {METAL_TREE, Body::Fixed, 0.0, 0.0},
    {DROVEN_HOUSE, Body::Fixed, 0.0, 0.0}, {BOMB_GUN, Body::None, 0.0, 0.0},      {GRELK_MINE_BOMB, Body::Falling, 0.5, 0.15},
    {WEAPON_BLUE_EYE, Body::None, 0.0, 0.0}, {CANNON, Body::None, 0.0, 0.0},     {DIRT_BOMB_TOOL, Body::None, 0.0, 0.0},
};

// A resting body: its position has not moved by more than this over this
// many World ticks and this much simulated time (the physics steps by the
// monotonic frame time, and a tick shorter than the fixed step moves
// nothing), and its last reported speed is below the limit (a sleeping body
// reports nothing more). A falling body must first have left the point it
// was set down at.
constexpr double kStillDistance = 0.01;
constexpr long long kStillTicks = 30;
constexpr std::chrono::milliseconds kStillSpan{500};
constexpr double kRestingSpeed = 0.05;
// A resting body may sink into the mesh by the solver's margin, no more;
// the downward ray may meet the log's own top, 0.3 above its underside.
constexpr double kSinkTolerance = 0.2;

class SpawnLanding : public worldtest::GameRunFixture {
 protected:
  void SetUp() override {
    content.emplace();
    prepareStart(nullptr, std::make_shared<worldtest::NoWorldMissions>());
  }
  void TearDown() override {
    GameRunFixture::TearDown();
    content.reset();
  }

  // The game's own models, so that scenery stands on the triangles of its
  // mesh as it does in the game.
  testsupport::InRunFolder inRunFolder;

  // The terrain's surface under the column, by the grid's downward search,
  // which meets the chunk's collision mesh with a ray once the chunk has
  // one: waits for the chunk and its collision body first.
  bool surfaceUnder(double x, double z, Vector4d& surface) {
    const std::shared_ptr<Grid> grid = start->getGrid();
    std::shared_ptr<GridChunkHelper> helper = grid->getChunkHelper();
    return testsupport::waitFor([&] {
      bool ready = false;
      helper->getWorker()->invokeAndWait([&] {
        const auto chunk = helper->findChunkAt(Vector4d(x, 4.0, z, 0.0));
        ready = chunk && chunk->isPhysicsReady() && chunk->getPhysicsComponent() != nullptr;
      });
      return ready && grid->findSurface(Vector4d(x, 0.0, z, 0.0), surface) && surface.y != 0.0;
    });
  }
  // The game's kinds and makers, put back as they were when it ends.
  std::optional<grelk::GameContent> content;
};

std::string describe(const Vector4d& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

// Follows an entity's body reports: the last speed it reported.
struct SpeedWatch {
  explicit SpeedWatch(framework::Entity& entity) {
    entity.keepConnection(entity.connect<framework::messages::VelocityReportMessage>(
        [speed = lastSpeed](const framework::messages::VelocityReportMessage& m) { speed->store(m.getFactor()); }));
  }
  std::shared_ptr<std::atomic<double>> lastSpeed = std::make_shared<std::atomic<double>>(0.0);
};

TEST_F(SpawnLanding, EveryKindOfTheTableComesToRestOnTheTerrain) {
  startWorld();
  bus()->send(NewGameMessage("Landing"));
  ASSERT_TRUE(waitForStarts(1));

  struct Placed {
    Kind kind;
    std::shared_ptr<framework::Entity> entity;
    Vector4d at;
    SpeedWatch speed;
  };
  std::vector<Placed> placed;
  int index = 0;
  for (const Kind& kind : kKinds) {
    // Apart from each other (the log is 3 units long), in the start's row
    // of chunks.
    const double x = 6.0 + 4.0 * (index % 5), z = -4.0 + 4.0 * (index / 5);
    ++index;
    Vector4d surface;
    ASSERT_TRUE(surfaceUnder(x, z, surface)) << "no terrain under " << x << ", " << z;
    const Vector4d at(surface.x, surface.y + kind.setAbove, surface.z, 0.0);
    std::shared_ptr<framework::Entity> entity = spawnEntityBySceneType(kind.sceneType, at);
    ASSERT_NE(entity, nullptr) << kind.sceneType;
    SpeedWatch speed(*entity);
    world->addEntity(entity);
    placed.push_back({kind, entity, at, speed});
  }

  for (const Placed& p : placed) {
    SCOPED_TRACE("scene type " + std::to_string(p.kind.sceneType) + " set down at " + describe(p.at));
    ASSERT_TRUE(testsupport::waitFor([&] { return p.entity->getStage() >= framework::LifecycleHooks::Started; }));
    const auto hasBody = [&] { return p.entity->getComponent<framework::component::PhysicsComponent>() != nullptr; };
    if (p.kind.body == Body::None) {
      EXPECT_FALSE(hasBody());
    } else {
      // A body made in a start hook joins the entity at a later frame.
      EXPECT_TRUE(testsupport::waitFor(hasBody)) << "its body";
    }

    Vector4d still = p.entity->getPosition();
    long long stillSinceTick = world->getTickCount();
    auto stillSince = std::chrono::steady_clock::now();
    bool hasFallen = p.kind.body != Body::Falling;
    const bool rests = testsupport::waitFor([&] {
      const Vector4d now = p.entity->getPosition();
      const long long tick = world->getTickCount();
      const auto time = std::chrono::steady_clock::now();
      hasFallen = hasFallen || now.distance(p.at) > 0.05;
      if (now.distance(still) > kStillDistance) {
        still = now;
        stillSinceTick = tick;
        stillSince = time;
      }
      // A body of mass 0, or none, has nothing to settle: its ticks suffice.
      const bool spanOver = p.kind.body != Body::Falling || time - stillSince >= kStillSpan;
      return hasFallen && tick - stillSinceTick >= kStillTicks && spanOver &&
             p.speed.lastSpeed->load() < kRestingSpeed;
    });
    const Vector4d end = p.entity->getPosition();
    EXPECT_TRUE(rests) << "still moving at " << describe(end) << ", speed " << p.speed.lastSpeed->load();
    if (p.kind.body != Body::Falling) {
      EXPECT_EQ(p.at, end) << "stays where it was put";
      continue;
    }
    // On the terrain under where it came to rest: not below its surface
    // (inside the rock, or fallen out of the island), not above it. The
    // grid answers for the sample columns; a body between them on a slope
    // lies between the lowest and the highest of those around it.
    double lowest = INFINITY, highest = -INFINITY;
    for (int dx = -2; dx <= 1; ++dx) {
      for (int dz = -2; dz <= 1; ++dz) {
        Vector4d ground;
        ASSERT_TRUE(surfaceUnder(std::floor(end.x) + dx, std::floor(end.z) + dz, ground)) << "no terrain near " << describe(end);
        lowest = std::min(lowest, ground.y);
        highest = std::max(highest, ground.y);
      }
    }
    EXPECT_GE(end.y, lowest - kSinkTolerance) << "rests at " << describe(end) << ", the ground around is " << lowest << " to " << highest;
    EXPECT_LE(end.y, highest + p.kind.restsAbove) << "rests at " << describe(end) << ", the ground around is " << lowest << " to " << highest;
  }
}

}  // namespace spawn_landing_test
