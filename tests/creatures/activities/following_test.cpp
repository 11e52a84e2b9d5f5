// Following: the hop after a target on detections, at most one hop per
// 200 ms and none inside the minimum distance, and the switch that adds and
// removes the hop and the detector on each call, also twice in one frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "creatures/CreaturesTestSupport.h"
#include "framework/components/DetectComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "game/creatures/activities/FollowByGoingComponent.h"
#include "game/creatures/activities/FollowPlayerComponent.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using components_test::expectVector;
using framework::Vector4d;
using grelk::FollowByGoingComponent;
using grelk::FollowPlayerComponent;

// Tests two components, one built on the other: the hop, which turns its owner to a target on a
// detection and pushes it in a frame once the step is due, and the switch, which puts the hop and
// a detector on the owner or takes them off. The hop tests send detections by hand and step the
// program clock, then read turns and pushes from the log. The switch tests set a player as the
// quarry, send calls and count the parts the owner holds after a frame. The last test joins both,
// with the detector itself arming the hops.
class HopTest : public ComponentFixture {
 protected:
  void make(const Vector4d& targetAt, double minimumDistance) {
    owner = makeEntity(Vector4d());
    target = makeEntity(targetAt);
    hop = std::make_shared<FollowByGoingComponent>(owner, target, minimumDistance, 1.0);
    owner->addComponent(hop);
    log.watchEach<RotateToMessage, VelocityMessage>(owner, "owner");
    processing->addEntity(target);  // so that it hears where it is moved
    addEntity(owner);
  }
  void dropHandles() override {
    hop.reset();
    owner.reset();
    target.reset();
  }
  // The message names the owner itself as the detected entity, yet the tests expect a turn towards
  // the target: the hop goes by its own target, not by what the message carries.
  void detect() {
    owner->sendMessage(DetectedMessage(owner, owner));
    drain();
  }
  // Program seconds (after the fixture's start) of every hop so far.
  std::vector<double> hopTimes() const { return m_HopTimes; }
  // Compares the number of pushes before and after the frame, so a frame is recorded once even if
  // it pushed more than once.
  void frameRecordingHops(double seconds) {
    const std::size_t before = log.count<VelocityMessage>("owner");
    frameAt(seconds);
    if (log.count<VelocityMessage>("owner") > before) m_HopTimes.push_back(seconds);
  }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<framework::Entity> target;
  std::shared_ptr<FollowByGoingComponent> hop;
  std::vector<double> m_HopTimes;
};

// Frames every 200 ms from 0.2 s to 1.2 s on the program clock; the
// component was made at 0.
struct HopTiming {
  const char* what;
  Vector4d targetAt;
  double minimumDistance;
  std::vector<bool> detectBeforeFrame;  // one flag per frame
  // Where the target is moved before the frame of that index (-1: never).
  int moveAwayBeforeFrame;
  std::vector<double> hops;
};

class HopTimingTest : public HopTest, public ::testing::WithParamInterface<HopTiming> {};

TEST_P(HopTimingTest, HopsAtMostOncePerDetectionAndNeverWithin200Ms) {
  const HopTiming& c = GetParam();
  make(c.targetAt, c.minimumDistance);
  for (std::size_t i = 0; i < c.detectBeforeFrame.size(); ++i) {
    // The move comes before the detection and the frame of the same round, so index 4 takes effect
    // in the frame at 1.0 s.
    if (static_cast<int>(i) == c.moveAwayBeforeFrame) target->sendMessage(PositionMessage(Vector4d(9, 0, 0, 0)));
    if (c.detectBeforeFrame[i]) detect();
    frameRecordingHops(0.2 * static_cast<double>(i + 1));
  }
  ASSERT_EQ(hopTimes().size(), c.hops.size()) << c.what;
  for (std::size_t i = 0; i < c.hops.size(); ++i) EXPECT_NEAR(hopTimes()[i], c.hops[i], 1e-9) << c.what;
  std::size_t detections = 0;
  for (bool d : c.detectBeforeFrame) detections += d ? 1 : 0;
  EXPECT_EQ(log.count<RotateToMessage>("owner"), detections) << c.what << ": every detection turns the owner";
  for (const auto& push : log.of<VelocityMessage>("owner")) EXPECT_DOUBLE_EQ(push.getFactor(), 1.5);
}

// A hop needs more than 200 ms since the last one, or since the component was made. With a
// detection before each frame, 0.2 s is exactly 200 ms and too early, 0.4 s hops, 0.6 s is again
// exactly 200 ms later, and 0.8 s hops. In the moved-away case the target at 1.5 is inside the
// minimum of 2 and uses up no step, so the hop follows in the very frame after the move, at 1.0 s,
// and 1.2 s is too early for another.
INSTANTIATE_TEST_SUITE_P(
    OnTheProgramClock, HopTimingTest,
    ::testing::Values(
        HopTiming{"detected every frame: a hop every other frame", Vector4d(6, 0, 0, 0), 2.0,
                  {true, true, true, true, true, true}, -1, {0.4, 0.8, 1.2}},
        HopTiming{"one detection arms one hop, kept until it is due", Vector4d(6, 0, 0, 0), 2.0,
                  {true, false, false, false, false, false}, -1, {0.4}},
        HopTiming{"two detections before it is due arm one hop", Vector4d(6, 0, 0, 0), 2.0,
                  {true, true, false, false, false, false}, -1, {0.4}},
        HopTiming{"nearer than the minimum: turned, never pushed", Vector4d(1.5, 0, 0, 0), 2.0,
                  {true, true, true, true, true, true}, -1, {}},
        HopTiming{"moved away: the hop comes at once, the step time was kept", Vector4d(1.5, 0, 0, 0), 2.0,
                  {true, true, true, true, true, true}, 4, {1.0}},
        HopTiming{"exactly the minimum distance: a hop", Vector4d(0, 0, 2, 0), 2.0,
                  {false, true, false, false, false, false}, -1, {0.4}}));

struct HopDirection {
  const char* what;
  Vector4d targetAt;
  Vector4d direction;
};

class HopDirectionTest : public HopTest, public ::testing::WithParamInterface<HopDirection> {};

TEST_P(HopDirectionTest, HalfTheWayLiftedBy1Point5AndNormalised) {
  const HopDirection& c = GetParam();
  make(c.targetAt, 0.0);
  detect();
  frameAt(0.4);
  const auto pushes = log.of<VelocityMessage>("owner");
  ASSERT_EQ(pushes.size(), 1u) << c.what;
  EXPECT_DOUBLE_EQ(pushes[0].getFactor(), 1.5);
  expectVector(c.direction, pushes[0].getVector());
  const auto turns = log.of<RotateToMessage>("owner");
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_FALSE(turns[0].getFlag());
  EXPECT_EQ(turns[0].getTarget(), c.targetAt);
}

// For the target ahead, half of (4, 0, 0) lifted by 1.5 is (2, 1.5, 0), of length 2.5, which gives
// (0.8, 0.6, 0). Straight below, half is -3 and the lift leaves -1.5, still downwards. On the spot
// the lift alone remains, so there is a direction to normalise.
INSTANTIATE_TEST_SUITE_P(
    Targets, HopDirectionTest,
    ::testing::Values(HopDirection{"ahead", Vector4d(4, 0, 0, 0), Vector4d(0.8, 0.6, 0, 0)},
                      HopDirection{"straight above", Vector4d(0, 6, 0, 0), Vector4d(0, 1, 0, 0)},
                      HopDirection{"straight below", Vector4d(0, -6, 0, 0), Vector4d(0, -1, 0, 0)},
                      HopDirection{"on the spot: straight up", Vector4d(), Vector4d(0, 1, 0, 0)},
                      HopDirection{"behind and below", Vector4d(0, -1, -8, 0), Vector4d(0, 0.25, -1, 0).normalize()}));

// The removal is carried out in a frame and the fixture's own reference dropped before the
// detection arrives. The step must not stay armed either, or the detection would be kept for
// later.
TEST_F(HopTest, AGoneTargetNeitherTurnsNorHops) {
  make(Vector4d(6, 0, 0, 0), 2.0);
  processing->removeEntity(target);
  frame();
  target.reset();
  detect();
  frameAt(0.4);
  EXPECT_EQ(log.size(), 0u);
  EXPECT_FALSE(askWorker([this] { return hop->isStepArmed(); }));
}

struct RayCase {
  const char* what;
  std::int32_t kind;
  bool hit;
  Vector4d point;
  std::size_t pushes;
  double factor;
  Vector4d direction;
};

class HopRayTest : public HopTest, public ::testing::WithParamInterface<RayCase> {};

// Neither a detection nor a frame is needed: the push answers the ray result itself and does not
// wait for the 200 ms step.
TEST_P(HopRayTest, OnlyItsOwnKindSteers) {
  const RayCase& c = GetParam();
  make(Vector4d(6, 0, 0, 0), 2.0);
  owner->sendMessage(RaycastResultMessage(c.hit, c.point, nullptr, c.kind));
  drain();
  const auto pushes = log.of<VelocityMessage>("owner");
  ASSERT_EQ(pushes.size(), c.pushes) << c.what;
  if (c.pushes == 0) return;
  EXPECT_DOUBLE_EQ(pushes[0].getFactor(), c.factor);
  expectVector(c.direction, pushes[0].getVector());
}

// The hit at (2, -1, 0) is halved to (1, -0.5, 0) and lifted by 1 to (1, 0.5, 0) before
// normalising. A miss still pushes, with factor 0, while another kind sends nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Results, HopRayTest,
    ::testing::Values(RayCase{"a hit: towards it, lifted by 1", 3, true, Vector4d(2, -1, 0, 0), 1, 1.0,
                              Vector4d(1, 0.5, 0, 0).normalize()},
                      RayCase{"a miss: stop", 3, false, Vector4d(), 1, 0.0, Vector4d()},
                      RayCase{"another kind: nothing", 2, true, Vector4d(2, -1, 0, 0), 0, 0.0, Vector4d()}));

class FollowSwitchTest : public ComponentFixture {
 protected:
  // The player is made but not added to the world; the switch finds it through the quarry. Since
  // the quarry holds it weakly, the player member is what keeps it there to be found.
  void SetUp() override {
    ComponentFixture::SetUp();
    player = makeEntity(Vector4d(5, 0, 0, 0));
    quarry = std::make_unique<creatures_test::QuarryIs>(player);
    owner = makeEntity(Vector4d());
    follow = std::make_shared<FollowPlayerComponent>(owner, 20.0, 2.0, 1.0);
    owner->addComponent(follow);
    log.watchEach<VelocityMessage, FollowEndedMessage>(owner, "owner");
    addEntity(owner);
  }
  void dropHandles() override {
    quarry.reset();
    follow.reset();
    owner.reset();
    player.reset();
  }
  void call() { onWorker([this] { owner->sendMessage(CallBuddyMessage()); }); }
  template <class T>
  std::size_t held() const {
    std::size_t n = 0;
    for (const auto& c : owner->getComponents())
      if (std::dynamic_pointer_cast<T>(c)) ++n;
    return n;
  }
  bool following() { return askWorker([this] { return follow->isFollowing(); }); }

  std::shared_ptr<framework::Entity> player;
  std::unique_ptr<creatures_test::QuarryIs> quarry;
  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<FollowPlayerComponent> follow;
};

// Starting sends neither of the watched messages. Stopping sends two, and the push among them has
// factor 0.
TEST_F(FollowSwitchTest, EachCallFlipsFollowingAndTheStopIsReported) {
  call();
  frame();
  EXPECT_TRUE(following());
  EXPECT_EQ(held<FollowByGoingComponent>(), 1u);
  EXPECT_EQ(held<framework::component::DetectComponent>(), 1u);
  EXPECT_EQ(askWorker([this] { return owner->getComponent<FollowByGoingComponent>()->getTarget(); }), player);
  EXPECT_EQ(log.size(), 0u);

  call();
  frame();
  EXPECT_FALSE(following());
  EXPECT_EQ(held<FollowByGoingComponent>(), 0u);
  EXPECT_EQ(held<framework::component::DetectComponent>(), 0u);
  EXPECT_EQ(log.order(), (std::vector<std::string>{"owner:93", "owner:54"}));
  EXPECT_DOUBLE_EQ(log.of<VelocityMessage>("owner")[0].getFactor(), 0.0);
}

// Following is left on after an odd number of calls, and each second call is a stop: three calls
// go on, off, on, which makes one stop.
struct CallsInOneFrame {
  int calls;
  bool following;
  std::size_t stops;
};

class FollowSwitchInOneFrame : public FollowSwitchTest, public ::testing::WithParamInterface<CallsInOneFrame> {};

TEST_P(FollowSwitchInOneFrame, SeesWhatItAddedAndRemovedBeforeTheFrameEnds) {
  const CallsInOneFrame& c = GetParam();
  // All calls are sent within one job on the worker, so no frame ends between them. The switch
  // must reckon with parts it has just added or removed, or a second call would add another hop
  // instead of stopping.
  onWorker([&] {
    for (int i = 0; i < c.calls; ++i) owner->sendMessage(CallBuddyMessage());
  });
  frame();
  EXPECT_EQ(following(), c.following) << c.calls << " calls";
  EXPECT_EQ(held<FollowByGoingComponent>(), c.following ? 1u : 0u);
  EXPECT_EQ(held<framework::component::DetectComponent>(), c.following ? 1u : 0u);
  EXPECT_EQ(log.count<FollowEndedMessage>("owner"), c.stops);
  // And the next call still flips it.
  log.clear();
  call();
  frame();
  EXPECT_EQ(following(), !c.following);
}

INSTANTIATE_TEST_SUITE_P(Calls, FollowSwitchInOneFrame,
                         ::testing::Values(CallsInOneFrame{1, true, 0}, CallsInOneFrame{2, false, 1},
                                           CallsInOneFrame{3, true, 1}, CallsInOneFrame{4, false, 2}));

// A detector alone does not count as following. The call must leave a single detector, so the one
// already there is used and not doubled.
TEST_F(FollowSwitchTest, WithOnlyTheDetectorOnItAddsOnlyTheHop) {
  onWorker([this] { owner->addComponent(std::make_shared<framework::component::DetectComponent>(owner, player, 20.0)); });
  frame();
  EXPECT_FALSE(following());
  call();
  frame();
  EXPECT_TRUE(following());
  EXPECT_EQ(held<FollowByGoingComponent>(), 1u);
  EXPECT_EQ(held<framework::component::DetectComponent>(), 1u);
}

// With the last strong reference gone, the quarry's weak one yields null. The end is reported
// without a stopping push, as nothing had been started.
TEST_F(FollowSwitchTest, WithoutAPlayerTheCallEndsAtOnce) {
  player.reset();
  call();
  frame();
  EXPECT_FALSE(following());
  EXPECT_EQ(held<FollowByGoingComponent>(), 0u);
  EXPECT_EQ(log.order(), std::vector<std::string>{"owner:54"});
}

// Only the first push is checked, because the number of hops depends on when the detections fall.
// For the player at (5, 0, 0) the expected direction is (2.5, 1.5, 0) normalised, about (0.86,
// 0.51, 0).
TEST_F(FollowSwitchTest, FollowingHopsAfterThePlayerOnDetections) {
  call();
  frame();
  for (int i = 1; i <= 4; ++i) frameAt(0.2 * i);  // detections every 250 ms arm the hops
  const auto pushes = log.of<VelocityMessage>("owner");
  ASSERT_FALSE(pushes.empty());
  EXPECT_DOUBLE_EQ(pushes[0].getFactor(), 1.5);
  expectVector(grelk::hopDirection(Vector4d(), player->getPosition(), 1.5), pushes[0].getVector());
}

}  // namespace
