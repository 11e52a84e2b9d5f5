// Roaming at random: a vertical probe 3 units ahead at most every 200 ms and
// only after a new orientation notice; new ground ahead pushes the owner
// towards it, no ground or the same ground stops and turns it. The rules on
// a plain entity, the roaming itself on a capsule in the real physics world.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "components/BodyTestSupport.h"
#include "components/ComponentTestSupport.h"
#include "framework/components/WanderComponent.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "framework/platform/Random.h"

namespace {

using namespace framework::messages;
using components_test::BodyFixture;
using components_test::ComponentFixture;
using components_test::expectVector;
using framework::Vector4d;
using framework::component::WanderComponent;

constexpr double kEighthTurn = 0.39269908169872414;

class WanderRules : public ComponentFixture {
 protected:
  void make(const Vector4d& at = Vector4d()) {
    owner = makeEntity(at);
    wander = std::make_shared<WanderComponent>(owner);
    owner->addComponent(wander);
    addEntity(owner);
    log.watch<RaycastDataMessage>(processing->getDispatcher(), "bus");
    log.watch<VelocityMessage>(owner, "owner");
    log.watch<AddRotateMessage>(owner, "owner");
  }
  void dropHandles() override {
    wander.reset();
    owner.reset();
    other.reset();
  }
  void orient(const Vector4d& eulerDegrees) { owner->sendMessage(OrientationMessage(1.0, eulerDegrees)); }
  std::size_t probes() const { return log.count<RaycastDataMessage>("bus"); }
  void result(bool hit, const Vector4d& point, int kind = WanderComponent::kProbeKind,
              const std::shared_ptr<framework::Entity>& requester = nullptr) {
    owner->sendMessage(RaycastResultMessage(hit, point, requester ? requester : owner, kind));
  }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<framework::Entity> other;
  std::shared_ptr<WanderComponent> wander;
};

struct ProbeCase {
  const char* what;
  Vector4d position;
  Vector4d angles;  // none sent when all zero: the initial facing (0, 0, 1)
  Vector4d from, to;
};

class WanderProbe : public WanderRules, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(WanderProbe, IsAVerticalSegmentThreeUnitsAheadFromTwoAboveToTwoBelow) {
  const ProbeCase& c = GetParam();
  make(c.position);
  orient(c.angles);
  frameAt(0.201);
  const auto sent = log.of<RaycastDataMessage>("bus");
  ASSERT_EQ(sent.size(), 1u) << c.what;
  expectVector(c.from, sent[0].getFrom(), 1e-9);
  expectVector(c.to, sent[0].getTo(), 1e-9);
  EXPECT_EQ(sent[0].getKind(), 2);
  EXPECT_EQ(sent[0].getRequester(), owner);
}

INSTANTIATE_TEST_SUITE_P(
    Facings, WanderProbe,
    ::testing::Values(
        ProbeCase{"ahead along z", Vector4d(1, 5, 2, 0), Vector4d(0, 0, 0, 0), Vector4d(1, 7, 5, 0), Vector4d(1, 3, 5, 0)},
        ProbeCase{"turned to x", Vector4d(1, 5, 2, 0), Vector4d(0, 90, 0, 0), Vector4d(4, 7, 2, 0), Vector4d(4, 3, 2, 0)},
        // Facing down and ahead: the facing's y does not move the heights.
        ProbeCase{"pitched", Vector4d(0, 0, 0, 0), Vector4d(45, 0, 0, 0),
                  Vector4d(0, 2, 3 * std::sqrt(0.5), 0), Vector4d(0, -2, 3 * std::sqrt(0.5), 0)}));

TEST_F(WanderRules, ProbesOnlyAfterANewOrientationNoticeAndNotMoreOftenThanEvery200Ms) {
  make();
  frameAt(0.200);
  EXPECT_EQ(probes(), 0u) << "200 ms is not more than 200";
  frameAt(0.201);
  EXPECT_EQ(probes(), 1u);
  for (double s = 0.5; s < 10.0; s += 0.5) frameAt(s);
  EXPECT_EQ(probes(), 1u) << "no notice, no probe, however long";
  frameAt(10.0);
  orient(Vector4d());
  frameAt(10.1);
  EXPECT_EQ(probes(), 2u) << "a notice after a long wait: the next frame probes";
  orient(Vector4d());
  frameAt(10.3);
  EXPECT_EQ(probes(), 2u) << "200 ms since the last probe";
  frameAt(10.301);
  EXPECT_EQ(probes(), 3u);
  EXPECT_FALSE(wander->isReady());
}

TEST_F(WanderRules, ResultsOfOtherKindsOrOtherEntitiesChangeNothing) {
  make();
  other = makeEntity();
  result(true, Vector4d(0, 0, 3, 0), 1);
  result(true, Vector4d(0, 0, 3, 0), WanderComponent::kProbeKind, other);
  result(false, Vector4d(0, 0, 3, 0), 1);
  EXPECT_EQ(log.size(), 0u);
  expectVector(Vector4d(), wander->getLastHitPoint());
}

TEST_F(WanderRules, NewGroundPushesTowardsItAndTheSameGroundStopsAndTurns) {
  make(Vector4d(1, 0, 1, 0));
  result(true, Vector4d(1, -1, 5, 0));
  auto pushes = log.of<VelocityMessage>("owner");
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].getFactor(), 1.0);
  // Half the way there, lifted by 1: (0, -0.5 + 1, 2), normalised.
  expectVector(Vector4d(0, 0.5, 2, 0) / std::sqrt(4.25), pushes[0].getVector());
  EXPECT_EQ(log.count<AddRotateMessage>("owner"), 0u);
  expectVector(Vector4d(1, -1, 5, 0), wander->getLastHitPoint());

  log.clear();
  result(true, Vector4d(1, -1, 5, 7));  // w plays no part in the comparison
  pushes = log.of<VelocityMessage>("owner");
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].getFactor(), 0.0);
  expectVector(Vector4d(), pushes[0].getVector());
  EXPECT_EQ(log.count<AddRotateMessage>("owner"), 1u);
  expectVector(Vector4d(1, -1, 5, 7), wander->getLastHitPoint());
}

// No ground ahead (an edge): stop, then turn by k x pi/8 with k = r mod 8 + 1
// from this thread's generator; the last ground point stays.
TEST_F(WanderRules, NoGroundStopsTheOwnerAndTurnsItByADrawnEighth) {
  make();
  result(true, Vector4d(0, 0, 3, 0));
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    framework::platform::seedRandom(seed);
    const int k = framework::platform::random() % 8 + 1;
    framework::platform::seedRandom(seed);
    log.clear();
    result(false, Vector4d(0, -2, 3, 0));
    ASSERT_EQ(log.order(), (std::vector<std::string>{"owner:93", "owner:102"}));
    EXPECT_EQ(log.of<VelocityMessage>("owner")[0].getFactor(), 0.0);
    const AddRotateMessage turn = log.of<AddRotateMessage>("owner")[0];
    EXPECT_EQ(turn.getX(), 0.0);
    EXPECT_DOUBLE_EQ(turn.getY(), k * kEighthTurn) << "seed " << seed;
    EXPECT_EQ(turn.getZ(), 0.0);
    EXPECT_GE(k, 1);
    EXPECT_LE(k, 8);
    expectVector(Vector4d(0, 0, 3, 0), wander->getLastHitPoint());
  }
}

// About once in a thousand frames the owner turns of its own accord: the
// frames draw from the entity frame's generator, and the same draws replayed
// here give the same turns.
TEST_F(WanderRules, TurnsAtRandomAboutOnceInAThousandFrames) {
  make();
  constexpr unsigned kSeed = 4242;
  constexpr int kFrames = 6000;
  onWorker([] { framework::platform::seedRandom(kSeed); });
  for (int i = 0; i < kFrames; ++i) frame();
  framework::platform::seedRandom(kSeed);
  std::vector<double> expected;
  for (int i = 0; i < kFrames; ++i) {
    if (framework::platform::random() % 1000 == 0) expected.push_back((framework::platform::random() % 8 + 1) * kEighthTurn);
  }
  std::vector<double> turned;
  for (const auto& turn : log.of<AddRotateMessage>("owner")) turned.push_back(turn.getY());
  EXPECT_EQ(turned, expected);
  EXPECT_FALSE(expected.empty()) << "the seed should give at least one turn in " << kFrames << " frames";
}

// Notices and results come from the physics thread while the frame probes.
TEST_F(WanderRules, NoticesAndResultsFromAnotherThreadWhileFramesProbe) {
  make();
  std::thread physicsSide([this] {
    for (int i = 0; i < 500; ++i) {
      orient(Vector4d(0, i % 360, 0, 0));
      result(i % 3 != 0, Vector4d(0, 0, i % 7, 0));
    }
  });
  for (int i = 1; i <= 100; ++i) frameAt(0.201 * i);
  physicsSide.join();
  EXPECT_NEAR(wander->getFacing().length(), 1.0, 1e-9);
  EXPECT_GE(probes(), 1u);
}

// A capsule roaming a small square island for a simulated half minute: the
// probes find the edges and turn it back, so it never falls off, and it
// does move about.
class WanderRoaming : public BodyFixture {};

TEST_F(WanderRoaming, ACapsuleStaysOnASmallIslandAndMoves) {
  constexpr double kHalfSide = 5.0;
  constexpr unsigned kSeed = 7;
  addBodyEntity(Vector4d(), 1, slab(0.0, 2 * kHalfSide));
  // The frame draws the spontaneous turns, the physics thread the turns at
  // edges: both seeded, so every run roams the same way.
  onWorker([] { framework::platform::seedRandom(kSeed); });
  onWorld([] { framework::platform::seedRandom(kSeed + 1); });
  auto walker = addBodyEntity(Vector4d(0, 1.0, 0, 0), 200, capsule(Vector4d(0, 1.0, 0, 0)));
  walker->addComponent(std::make_shared<WanderComponent>(walker));
  simulateSeconds(0.5);
  const Vector4d start = walker->getPosition();
  double farthest = 0.0;
  for (int second = 0; second < 30; ++second) {
    simulateSeconds(1.0);
    const Vector4d at = walker->getPosition();
    ASSERT_GT(at.y, 0.0) << "fell off after " << second << " s at " << at.x << ", " << at.z;
    ASSERT_LT(std::fabs(at.x), kHalfSide + 0.5);
    ASSERT_LT(std::fabs(at.z), kHalfSide + 0.5);
    farthest = std::max(farthest, std::hypot(at.x - start.x, at.z - start.z));
  }
  EXPECT_GT(farthest, 1.0);
}

}  // namespace
