// The steering components together on a generated world: the start island
// of a new world, meshed as the chunk helper meshes it, collides in the real
// physics world, and capsules walk, follow and fly over it frame by frame as
// the World tick drives them, on a program clock the test moves.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "bench/StartAreaChunks.h"
#include "components/BodyTestSupport.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/DestinationComponent.h"
#include "framework/components/DetectComponent.h"
#include "framework/components/FollowComponent.h"
#include "framework/components/GoComponent.h"
#include "framework/components/WanderComponent.h"
#include "framework/components/WhirlComponent.h"
#include "framework/math/ChunkCoordinates.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/platform/Random.h"
#include "game/app/GameStart.h"
#include "game/world/ChunkMeshing.h"

namespace {

using namespace framework::messages;
using components_test::BodyFixture;
using framework::Vector4d;

constexpr unsigned kCreature = 200;
constexpr unsigned kGrid = 1;

double horizontalDistance(const Vector4d& a, const Vector4d& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// What a flyer's own behaviour does with its destination notices: a go
// request from where it is to the destination, as the companion's and the
// robot's behaviours answer them.
class GoToDestination : public framework::component::AI {
 public:
  using AI::AI;
  void init() override { framework::component::connectWeakly(*this, &GoToDestination::onDestination); }
  void onDestination(const OnTheWayMessage& message) {
    if (auto owner = getOwner()) owner->sendMessage(JourneyMessage(getPosition(), message.getVector(), 0.0));
  }
};

class OnTheStartIsland : public BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    // The terrain of a new world's start area, meshed at full detail; each
    // chunk's collision mesh lies at its corner, as the game places it.
    for (const grelk::DensityLayer& layer : bench::startAreaTerrain()) {
      const Vector4d corner = framework::math::chunkCorner(layer.getChunkIndex());
      grelk::LevelBuilders builders;
      grelk::buildLevelsOfDetail({&layer, nullptr, corner, nullptr}, builders);
      if (!builders[0].hasTriangles()) continue;
      auto* mesh = new btTriangleMesh(true, true);
      builders[0].addToTriangleMesh(mesh);
      terrain.push_back(addBodyEntity(corner, kGrid, createTriangleMeshShape(corner, 0.0, mesh)));
    }
    ASSERT_FALSE(terrain.empty());
    prober = makeEntity();
    addEntity(prober);
    log.watch<RaycastResultMessage>(prober, "probe");
  }
  void dropBodyHandles() override {
    terrain.clear();
    prober.reset();
  }

  // The height of the island's surface under (x, z), if there is one.
  std::optional<double> groundAt(double x, double z) {
    log.clear();
    processing->send(RaycastDataMessage(Vector4d(x, 60, z, 0), Vector4d(x, -60, z, 0), prober, 7));
    drainWorld();
    const auto results = log.of<RaycastResultMessage>("probe");
    if (results.empty() || !results.back().isHit()) return std::nullopt;
    return results.back().getPoint().y;
  }
  // A point on the island near the start position, a little above the
  // ground.
  Vector4d standingPoint(double dx, double dz) {
    const Vector4d start = grelk::GameStart::kStartPosition;
    const auto ground = groundAt(start.x + dx, start.z + dz);
    EXPECT_TRUE(ground.has_value()) << "no ground at " << start.x + dx << ", " << start.z + dz;
    return Vector4d(start.x + dx, ground.value_or(0.0) + 1.2, start.z + dz, 0);
  }
  std::vector<std::shared_ptr<framework::Entity>> terrain;
  std::shared_ptr<framework::Entity> prober;
};

// Two simulated minutes of a wandering capsule: the probes ahead find the
// island's edges, so it is still on the island at the end, and it has
// walked.
class WanderingOnTheStartIsland : public OnTheStartIsland, public ::testing::WithParamInterface<unsigned> {};

TEST_P(WanderingOnTheStartIsland, ACapsuleStaysOnTheIslandForTwoMinutesAndMoves) {
  // The frame draws the spontaneous turns, the physics thread the turns at
  // edges: both seeded, so every run of a seed roams the same way.
  const unsigned seed = GetParam();
  onWorker([seed] { framework::platform::seedRandom(seed); });
  onWorld([seed] { framework::platform::seedRandom(seed + 1); });
  const Vector4d at = standingPoint(0, 0);
  auto walker = addBodyEntity(at, kCreature, capsule(at));
  walker->addComponent(std::make_shared<framework::component::GoComponent>(walker));
  walker->addComponent(std::make_shared<framework::component::WanderComponent>(walker));
  simulateSeconds(1.0);
  const Vector4d start = walker->getPosition();
  double farthest = 0.0;
  for (int second = 1; second <= 120; ++second) {
    simulateSeconds(1.0);
    const Vector4d now = walker->getPosition();
    const auto ground = groundAt(now.x, now.z);
    ASSERT_TRUE(ground.has_value()) << "off the island after " << second << " s at " << now.x << ", " << now.z;
    ASSERT_LT(std::fabs(now.y - *ground), 3.0) << "not on the ground after " << second << " s";
    farthest = std::max(farthest, horizontalDistance(now, start));
  }
  EXPECT_GT(farthest, 2.0) << "the capsule hardly moved";
}

INSTANTIATE_TEST_SUITE_P(Seeds, WanderingOnTheStartIsland, ::testing::Values(11u, 12u, 13u));

// A follower with its detection catches up with a target that walks away,
// and stops at its minimum distance once the target stands.
TEST_F(OnTheStartIsland, AFollowerCatchesUpWithAMovingTargetAndStopsAtItsMinimumDistance) {
  constexpr double kMinimum = 2.0;
  const Vector4d targetAt = standingPoint(3, 0);
  auto target = addBodyEntity(targetAt, kCreature, capsule(targetAt));
  const Vector4d followerAt = standingPoint(-3, 0);
  auto follower = addBodyEntity(followerAt, kCreature, capsule(followerAt));
  follower->addComponent(std::make_shared<framework::component::DetectComponent>(follower, target, 50.0));
  follower->addComponent(std::make_shared<framework::component::FollowComponent>(follower, target, kMinimum, 1.0));
  simulateSeconds(0.5);
  // The target walks away along z for three seconds.
  for (int i = 0; i < 180; ++i) {
    target->sendMessage(VelocityMessage(1.5, Vector4d(0, 0, 1, 0)));
    simulate(1);
  }
  target->sendMessage(VelocityMessage(0.0, Vector4d()));
  const double gapWhenItStopped = horizontalDistance(target->getPosition(), follower->getPosition());
  simulateSeconds(8.0);
  const double gap = horizontalDistance(target->getPosition(), follower->getPosition());
  EXPECT_LT(gap, gapWhenItStopped);
  EXPECT_LE(gap, kMinimum + 0.3) << "caught up";
  EXPECT_GT(gap, kMinimum - 1.0) << "and stopped short of the target";
  // It stays there: no more pushes beyond the minimum distance.
  const Vector4d resting = follower->getPosition();
  simulateSeconds(2.0);
  EXPECT_LT(horizontalDistance(follower->getPosition(), resting), 0.3);
}

// A flyer under a whirl rests, rises to the ring above its raised centre,
// goes round it with the gravity off, and after the whirl comes back down
// to the raised centre, where its destination goes.
TEST_F(OnTheStartIsland, AWhirlingFlyerCirclesItsRaisedCentreAndComesBackDown) {
  constexpr double kRadius = 2.0;
  const Vector4d at = standingPoint(0, 0);
  const Vector4d centre(at.x, at.y - 0.7, at.z, 0);
  auto flyer = addBodyEntity(at, kCreature, capsule(at));
  auto whirl = std::make_shared<framework::component::WhirlComponent>(flyer, centre, kRadius);
  flyer->addComponent(std::make_shared<framework::component::GoComponent>(flyer));
  flyer->addComponent(std::make_shared<GoToDestination>(flyer));
  flyer->addComponent(whirl);
  log.watch<ArrivedMessage>(flyer, "flyer");
  const Vector4d raised = whirl->getRaisedCentre();
  const double ringHeight = raised.y + kRadius;

  simulateSeconds(10.5);
  EXPECT_FALSE(whirl->isWhirling());
  EXPECT_LT(flyer->getPosition().y, raised.y) << "rests on the ground";

  simulateSeconds(1.0);
  ASSERT_TRUE(whirl->isWhirling());
  // Up to the ring: the first waypoint reached.
  for (int i = 0; i < 60 * 15 && log.count<ArrivedMessage>("flyer") == 0; ++i) simulate(1);
  ASSERT_GT(log.count<ArrivedMessage>("flyer"), 0u) << "never reached the ring";
  // Round the ring for the rest of the whirl.
  double highest = 0.0, lowest = 1e9, widest = 0.0;
  std::vector<bool> sides(4, false);  // the quarters round the centre it has flown through
  while (whirl->isWhirling()) {
    simulate(1);
    const Vector4d p = flyer->getPosition();
    highest = std::max(highest, p.y);
    lowest = std::min(lowest, p.y);
    widest = std::max(widest, horizontalDistance(p, raised));
    sides[(p.x > raised.x ? 1 : 0) + (p.z > raised.z ? 2 : 0)] = true;
  }
  EXPECT_NEAR(lowest, ringHeight, 0.75) << "flies at the ring's height";
  EXPECT_NEAR(highest, ringHeight, 0.75);
  EXPECT_LT(widest, kRadius * std::sqrt(0.5) + 0.75) << "stays round the centre";
  EXPECT_EQ(sides, std::vector<bool>(4, true)) << "goes all the way round";
  EXPECT_GE(log.count<ArrivedMessage>("flyer"), 9u) << "more than a full ring of waypoints";

  // The end of the whirl: back to the raised centre under a weak gravity.
  auto hasDestination = [&flyer] {
    for (const auto& c : flyer->getComponents())
      if (std::dynamic_pointer_cast<framework::component::DestinationComponent>(c)) return true;
    return false;
  };
  ASSERT_TRUE(hasDestination());
  for (int i = 0; i < 60 * 15 && hasDestination(); ++i) simulate(1);
  ASSERT_FALSE(hasDestination()) << "the raised centre is reached, which removes the destination";
  const Vector4d arrived = flyer->getPosition();
  EXPECT_LT(arrived.y, ringHeight - 1.0) << "came back down";
  EXPECT_LT((arrived - raised).length(), 1.0);
}

}  // namespace
