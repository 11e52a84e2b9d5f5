// Walking by go requests: turn towards the end and push at most every
// 200 ms; an owner that stayed where the last push left it for more than
// 5 s backs off (once, whether or not that moves it), turns a quarter of pi
// and pushes ahead along its facing for a second. The rules on a plain entity (nothing moves it unless the test
// does), the walk itself on a capsule in the real physics world.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "components/BodyTestSupport.h"
#include "components/ComponentTestSupport.h"
#include "framework/components/GoComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace {

using namespace framework::messages;
using components_test::BodyFixture;
using components_test::ComponentFixture;
using components_test::MessageLog;
using framework::Vector4d;
using framework::component::GoComponent;

using GoRequest = JourneyMessage;

std::string format(const Vector4d& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.3f,%.3f,%.3f,%.3f)", v.x + 0.0, v.y + 0.0, v.z + 0.0, v.w + 0.0);
  return text;
}

// What the owner was told, one short line per message, in order.
std::vector<std::string> describe(const MessageLog& log) {
  std::vector<std::string> out;
  for (const auto& record : log.records()) {
    if (auto push = std::dynamic_pointer_cast<const VelocityMessage>(record.message)) {
      char factor[32];
      std::snprintf(factor, sizeof factor, "push %.1f ", push->getFactor());
      out.push_back(factor + format(push->getVector()));
    } else if (auto turn = std::dynamic_pointer_cast<const AddRotateMessage>(record.message)) {
      char text[64];
      std::snprintf(text, sizeof text, "turn (%.4f,%.4f,%.4f)", turn->getX(), turn->getY(), turn->getZ());
      out.push_back(text);
    } else if (auto face = std::dynamic_pointer_cast<const RotateToMessage>(record.message)) {
      out.push_back(std::string("face ") + (face->getFlag() ? "true " : "false ") + format(face->getTarget()));
    }
  }
  return out;
}

class GoRules : public ComponentFixture {
 protected:
  void make(const Vector4d& at = Vector4d()) {
    owner = makeEntity(at);
    go = std::make_shared<GoComponent>(owner);
    owner->addComponent(go);
    addEntity(owner);
    log.watch<VelocityMessage>(owner, "owner");
    log.watch<AddRotateMessage>(owner, "owner");
    log.watch<RotateToMessage>(owner, "owner");
  }
  void dropHandles() override {
    go.reset();
    owner.reset();
  }
  // A go request at kStart + milliseconds, sent from the entity frame.
  void requestAt(double milliseconds, const GoRequest& request = GoRequest(Vector4d(), Vector4d(4, 0, 0, 0), 0.0)) {
    clock.set(kStart + milliseconds / 1000.0);
    onWorker([&] { owner->sendMessage(request); });
  }
  void orient(const Vector4d& eulerDegrees) { owner->sendMessage(OrientationMessage(1.0, eulerDegrees)); }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<GoComponent> go;
};

TEST_F(GoRules, AnOwnerStillForFiveSecondsBacksOffOnceTurnsAQuarterAndPushesAheadForASecondThenWatchesAgain) {
  make();
  struct Step {
    double ms;
    double moveToZ;  // > 0: the last push moved the owner there before this request
    std::vector<std::string> told;
    bool turning;
    bool backingOff;
  };
  const std::string face = "face false (4.000,0.000,0.000,0.000)";
  const std::string walkPush = "push 1.0 (1.000,0.000,0.000,0.000)";
  // No orientation notice ever arrives: the facing stays (0, 1, 0, 0), so
  // the owner backs off downward and pushes ahead upward.
  const std::string backOff = "push 1.0 (0.000,-2.000,0.000,0.000)";
  const std::string ahead = "push 1.0 (0.000,3.000,0.000,0.000)";
  const std::string quarterTurn = "turn (0.0000,0.7854,0.0000)";
  const std::vector<Step> steps = {
      {5000, 0, {face, walkPush}, false, false},  // 5000 ms is not more than 5000: walks
      {5001, 0, {backOff}, false, true},          // still where that push left it
      {5201, 0, {face, walkPush}, false, true},   // still there: no second back-off; the wait goes on
      {5202, 0, {quarterTurn}, true, false},      // 201 ms since the back-off, which never moved it
      {5203, 0, {}, true, false},                 // turn phase; 2 ms since the last push
      {5402, 0, {ahead}, true, false},            // 201 ms since it
      {5602, 0, {}, true, false},                 // 200 ms
      {5603, 0, {ahead}, true, false},
      {6202, 0, {ahead}, true, false},            // 1000 ms since the turn: the phase goes on
      {6203, 0, {}, false, false},                // 1001 ms: walks again, the new stuck watch begins
      {6204, 0, {face}, false, false},            // 2 ms since the last push
      {6403, 0, {face, walkPush}, false, false},  // records where the push left the owner
      {6604, 1, {face, walkPush}, false, false},  // moved since that push: the stuck watch starts again
      {11204, 0, {face, walkPush}, false, false}, // 5001 ms since the turn phase, 4600 since it moved
      {11604, 1.005, {face, walkPush}, false, false},  // a tremble of 0.005 is no move; 5000 ms since it moved
      {11605, 0, {backOff}, false, true},         // 5001 ms: stuck
  };
  for (const Step& step : steps) {
    if (step.moveToZ > 0) owner->sendMessage(PositionMessage(1.0, Vector4d(0.0, 0.0, step.moveToZ, 0.0)));
    log.clear();
    requestAt(step.ms);
    EXPECT_EQ(describe(log), step.told) << "at " << step.ms << " ms";
    EXPECT_EQ(go->isTurning(), step.turning) << "at " << step.ms << " ms";
    EXPECT_EQ(go->isBackingOff(), step.backingOff) << "at " << step.ms << " ms";
  }
}

TEST_F(GoRules, TwoRequests150MsApartTurnTwiceAndPushOnce) {
  make();
  requestAt(300);
  requestAt(450);
  const std::string face = "face false (4.000,0.000,0.000,0.000)";
  EXPECT_EQ(describe(log), (std::vector<std::string>{face, "push 1.0 (1.000,0.000,0.000,0.000)", face}));
}

struct PushCase {
  const char* what;
  Vector4d start, end;
  double height;
  std::string push;
};

class GoPushDirection : public GoRules, public ::testing::WithParamInterface<PushCase> {};

TEST_P(GoPushDirection, IsHalfTheWayPlusTheHeightNormalised) {
  const PushCase& c = GetParam();
  make();
  requestAt(201, GoRequest(c.start, c.end, c.height));
  const auto pushes = log.of<VelocityMessage>("owner");
  ASSERT_EQ(pushes.size(), 1u) << c.what;
  EXPECT_EQ(pushes[0].getFactor(), 1.0) << c.what;
  EXPECT_EQ(format(pushes[0].getVector()), c.push) << c.what;
  // The owner is turned towards the end point, whatever the height.
  const auto faces = log.of<RotateToMessage>("owner");
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(format(faces[0].getTarget()), format(c.end)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, GoPushDirection,
    ::testing::Values(PushCase{"level", Vector4d(1, 0, 1, 0), Vector4d(1, 0, 9, 0), 0.0, "(0.000,0.000,1.000,0.000)"},
                      PushCase{"with height", Vector4d(0, 0, 0, 0), Vector4d(0, 0, 6, 0), 3.0,
                               "(0.000,0.707,0.707,0.000)"},
                      PushCase{"start is end, no height: zero push", Vector4d(2, 3, 4, 0), Vector4d(2, 3, 4, 0), 0.0,
                               "(0.000,0.000,0.000,0.000)"},
                      PushCase{"w is halved and kept", Vector4d(0, 0, 0, 0), Vector4d(6, 0, 8, 4), 0.0,
                               "(0.600,0.000,0.800,2.000)"}));

struct FacingCase {
  Vector4d angles;
  Vector4d facing;
};

class GoFacing : public GoRules, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(GoFacing, FollowsTheOrientationAndSetsTheBackOffDirection) {
  make();
  orient(GetParam().angles);
  components_test::expectVector(GetParam().facing, go->getFacing(), 1e-9);
  requestAt(5001);
  const auto pushes = log.of<VelocityMessage>("owner");
  ASSERT_EQ(pushes.size(), 1u);
  components_test::expectVector(GetParam().facing * -2.0, pushes[0].getVector(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Angles, GoFacing,
                         ::testing::Values(FacingCase{Vector4d(0, 0, 0, 0), Vector4d(0, 0, 1, 0)},
                                           FacingCase{Vector4d(0, 90, 0, 0), Vector4d(1, 0, 0, 0)},
                                           FacingCase{Vector4d(0, 180, 0, 0), Vector4d(0, 0, -1, 0)},
                                           FacingCase{Vector4d(-90, 0, 0, 0), Vector4d(0, 1, 0, 0)}));

// The physics thread reports the orientation while the entity frame sends
// requests: the facing and the walking state are shared between them.
TEST_F(GoRules, OrientationFromAnotherThreadWhileRequestsRun) {
  make();
  std::thread physicsSide([this] {
    for (int i = 0; i < 2000; ++i) orient(Vector4d(0, (i % 2) ? 90.0 : 0.0, 0, 0));
  });
  for (int i = 0; i < 200; ++i) requestAt(5001 + 50.0 * i);
  physicsSide.join();
  const Vector4d facing = go->getFacing();
  EXPECT_TRUE(std::fabs(facing.length() - 1.0) < 1e-9);
  EXPECT_FALSE(log.of<VelocityMessage>("owner").empty());
}

// The real physics world: a capsule on a slab, sent go requests from where
// it stands towards a point ahead every frame, walks there.
class GoWalk : public BodyFixture {};

TEST_F(GoWalk, ACapsuleSentRequestsEveryFrameWalksTowardsTheEnd) {
  addBodyEntity(Vector4d(), 1, slab());
  auto body = capsule(Vector4d(0, 1.0, 0, 0));
  auto walker = makeEntity(Vector4d(0, 1.0, 0, 0));
  walker->setSceneType(200);
  walker->addComponent(body);
  auto go = std::make_shared<GoComponent>(walker);
  walker->addComponent(go);
  addEntity(walker);
  drainWorld();
  entities.push_back(walker);
  simulateSeconds(1.0);  // settles on the slab
  const Vector4d end(0, 1.0, 20.0, 0);
  const double startZ = walker->getPosition().z;
  for (int second = 0; second < 6; ++second) {
    for (int i = 0; i < 60; ++i) {
      onWorker([&] { walker->sendMessage(GoRequest(walker->getPosition(), end, 0.0)); });
      simulate(1);
    }
  }
  // Pushes of unit speed for six seconds: several units nearer the end,
  // and never past it.
  const double walked = walker->getPosition().z - startZ;
  EXPECT_GT(walked, 3.0);
  EXPECT_LT(walker->getPosition().z, end.z);
}

}  // namespace
