// What the body messages do to a rigid body, and on which thread.
#include <gtest/gtest.h>

#include <cmath>
#include <future>

#include "PhysicsTestSupport.h"
#include "framework/Clock.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/families/MoveFamilies.h"
#include "framework/physics/EulerAngles.h"
#include "framework/math/ChunkCoordinates.h"

namespace {

using namespace physics_test;
using namespace framework::messages;

constexpr double kPi = 3.14159265358979323846;

// The body is a unit box of mass 1 hung at y = 50 with no ground under it. Tests that don't step
// the world therefore see only the velocity or place a message gave it, with no fall or contact
// mixed in. The orientation and look messages the entity gets are kept in order, so a test can ask
// for the latest.
class ShapeTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    body = createBoxPhysics(Vector4d(0, 50, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1);
    entity = addEntity(Vector4d(0, 50, 0, 0), 3, body);
    entity->connect<OrientationMessage>([this](const OrientationMessage& m) {
      std::lock_guard<std::mutex> lock(m_Lock);
      orientations.push_back(m.getVector());
    });
    entity->connect<LookAnglesMessage>([this](const LookAnglesMessage& m) {
      std::lock_guard<std::mutex> lock(m_Lock);
      views.push_back(m.getVector());
    });
  }
  // Both references go before the base fixture tears down, so the test itself no longer keeps the
  // body or the entity alive at that point.
  void TearDown() override {
    body.reset();
    entity.reset();
    PhysicsFixture::TearDown();
  }

  // Returns only after the physics thread has drained, so a test can treat the velocity as its
  // starting state for the next message.
  void setVelocity(const Vector4d& v) {
    entity->sendMessage(VelocityMessage(1.0, v));
    drainWorld();
  }
  void expectVelocity(const Vector4d& expected, double tolerance = 1e-4) {
    const btVector3 v = velocityOf(body);
    EXPECT_NEAR(v.x(), expected.x, tolerance);
    EXPECT_NEAR(v.y(), expected.y, tolerance);
    EXPECT_NEAR(v.z(), expected.z, tolerance);
  }
  // A positive left moves towards -x when the body faces +z, as the expected velocities of the
  // walking cases show.
  static MoveInput input(double forward, double left, double speed) {
    MoveInput in;
    in.forward = forward;
    in.left = left;
    in.speed = speed;
    return in;
  }
  // With nothing received yet it returns -999 in each axis, so an orientation message that never
  // came fails the comparison instead of passing as a zero angle.
  Vector4d lastOrientation() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return orientations.empty() ? Vector4d(-999, -999, -999, 0) : orientations.back();
  }
  Vector4d lastView() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return views.empty() ? Vector4d(-999, -999, -999, 0) : views.back();
  }
  // Blocks the physics thread until the returned promise is kept.
  std::promise<void> holdWorld() {
    std::promise<void> gate;
    // A shared future can be copied, so the posted task owns its own handle and stays valid after
    // this function returns. The caller must keep the promise alive for as long as the hold is
    // wanted: destroying it also ends the wait.
    std::shared_future<void> open = gate.get_future().share();
    world->post([open] { open.wait(); });
    return gate;
  }

  PhysicsPtr body;
  std::shared_ptr<RecordingEntity> entity;
  std::mutex m_Lock;
  std::vector<Vector4d> orientations, views;
};

TEST_F(ShapeTest, VelocityIsScaledInWaterAndLimited) {
  // The factor multiplies the vector: 2 * (3, 4) = (6, 8). The same message in water gives (2.4,
  // 3.2), which is 0.4 of that, and the gravity there is -1 instead of -10.
  entity->sendMessage(VelocityMessage(2.0, Vector4d(3, 4, 0, 0)));
  drainWorld();
  expectVelocity(Vector4d(6, 8, 0, 0));
  entity->sendMessage(EnteredWaterMessage());
  entity->sendMessage(VelocityMessage(2.0, Vector4d(3, 4, 0, 0)));
  drainWorld();
  expectVelocity(Vector4d(2.4, 3.2, 0, 0));
  btVector3 gravity;
  onWorld([&] { gravity = shapeOf(body).get()->getGravity(); });
  EXPECT_FLOAT_EQ(gravity.y(), -1.0f);
  entity->sendMessage(LeftWaterMessage());
  // Leaving the water must restore both things at once: 200000 is cut to the limit of 100000 and
  // not scaled by 0.4 as well. Floats near 100000 are about 0.008 apart, hence the wider tolerance
  // on the next line.
  setVelocity(Vector4d(200000, 0, 0, 0));
  expectVelocity(Vector4d(100000, 0, 0, 0), 0.01);
  onWorld([&] { gravity = shapeOf(body).get()->getGravity(); });
  EXPECT_FLOAT_EQ(gravity.y(), -10.0f);
}

// The vertical velocity passes through each case unchanged; only x and z are steered. Forward and
// left together have length 1 after normalising, so each axis gets 0.7071. In the air, adding (-4,
// 0) to (0, 3) in x and z gives (-4, 3) of length 5, and bringing that back to the old speed 3
// gives (-2.4, 1.8). From rest the old speed is 0, so air steering gives nothing.
TEST_F(ShapeTest, WalkingSetsTheHorizontalVelocityAndAirSteeringNeverSpeedsUp) {
  struct Case {
    const char* name;
    MoveInput in;
    bool onGround;
    Vector4d before, after;
  };
  const Case cases[] = {
      {"forward on the ground", input(1, 0, 5), true, Vector4d(0, -3, 0, 0), Vector4d(0, -3, 5, 0)},
      {"forward in the air from rest", input(1, 0, 5), false, Vector4d(0, -3, 0, 0), Vector4d(0, -3, 0, 0)},
      {"forward and left", input(1, 1, 1), true, Vector4d(0, 0, 0, 0), Vector4d(-0.70710678, 0, 0.70710678, 0)},
      {"air steering keeps the speed", input(0, 1, 4), false, Vector4d(0, -1, 3, 0), Vector4d(-2.4, -1, 1.8, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one body, so each must set its own starting velocity or it would begin with
    // the result of the case before.
    setVelocity(c.before);
    entity->sendMessage(WalkMoveMessage(1.0, 0.0, 0.0, c.in, c.onGround, false));
    drainWorld();
    expectVelocity(c.after);
  }
}

TEST_F(ShapeTest, FlyingApproachesTheRequestedSpeedAndHoversWithoutInput) {
  setVelocity(Vector4d(0, -5, 0, 0));
  // Without input the fall of -5 is cancelled by a single message, not worked off over several.
  entity->sendMessage(FlyMoveMessage(0.0, 10.0, 0.05, MoveInput(), false, true));
  drainWorld();
  expectVelocity(Vector4d(0, 0, 0, 0));

  entity->sendMessage(FlyMoveMessage(0.0, 10.0, 0.05, input(1, 0, 1), false, true));
  drainWorld();
  expectVelocity(Vector4d(0, 0, 1, 0));
  // The first message with input gave z = 1; these nine add 1 each and bring it to 10. The one
  // sent after them must leave it at 10, which shows that the speed is capped and not just summed.
  // The world is not stepped here, so the gain is per message.
  for (int i = 0; i < 9; ++i) entity->sendMessage(FlyMoveMessage(0.0, 10.0, 0.05, input(1, 0, 1), false, true));
  drainWorld();
  expectVelocity(Vector4d(0, 0, 10, 0));
  entity->sendMessage(FlyMoveMessage(0.0, 10.0, 0.05, input(1, 0, 1), false, true));
  drainWorld();
  expectVelocity(Vector4d(0, 0, 10, 0));
}

TEST_F(ShapeTest, PushesAddToTheVelocityAndALiftFirstStopsAFall) {
  setVelocity(Vector4d(1, -5, 0, 0));
  entity->sendMessage(LiftPushMessage(1.0, Vector4d(0, 3, 0, 0)));
  drainWorld();
  expectVelocity(Vector4d(1, 5, 0, 0));
  // The fall is set again so that the plain push starts from the same velocity as the lift did: -5
  // + 3 = -2, the fall only slowed.
  setVelocity(Vector4d(1, -5, 0, 0));
  entity->sendMessage(PushMessage(7.0, Vector4d(0, 3, 0, 0)));  // the factor is not used
  drainWorld();
  expectVelocity(Vector4d(1, -2, 0, 0));
  // Unlike the push, this message does use its factor: 1 + 2 * 1 = 3 in x, while y keeps the -2
  // left by the push.
  entity->sendMessage(AddVelocityMessage(2.0, Vector4d(1, 0, 0, 0)));
  drainWorld();
  expectVelocity(Vector4d(3, -2, 0, 0));

  // The friction is taken from the first argument; the nines are there to show that the vector has
  // no influence. The angular factor is the other way round: its vector is what reaches the body,
  // leaving only turns about y.
  entity->sendMessage(FrictionMessage(0.5, Vector4d(9, 9, 9, 0)));
  entity->sendMessage(AngularFactorMessage(1.0, Vector4d(0, 1, 0, 0)));
  drainWorld();
  float friction = 0;
  btVector3 angularFactor;
  // Body properties are read in a task on the physics thread, the thread that also applies the
  // messages.
  onWorld([&] {
    friction = shapeOf(body).get()->getFriction();
    angularFactor = shapeOf(body).get()->getAngularFactor();
  });
  EXPECT_FLOAT_EQ(friction, 0.5f);
  EXPECT_FLOAT_EQ(angularFactor.x(), 0.0f);
  EXPECT_FLOAT_EQ(angularFactor.y(), 1.0f);
}

TEST_F(ShapeTest, ThePlayerRotationYawsTheBodyAndPitchesOnlyTheViewWithinItsLimit) {
  entity->sendMessage(AddRotatePlayerMessage(0.0, 10.0));
  drainWorld();
  // The view's pitch stops 0.01 short of a quarter turn.
  EXPECT_NEAR(lastView().x, (kPi / 2 - 0.01) * 180.0 / kPi, 0.01);
  EXPECT_NEAR(body->getDirection().z, 1.0, 1e-9);  // the body never pitches
  // The pitch is stored already limited, so turning back takes effect at once: pi/2 - 0.01 - 0.5
  // is about 60.8 degrees. Had the full 10 radians been remembered, 9.5 would remain and the view
  // would still sit at the limit.
  entity->sendMessage(AddRotatePlayerMessage(0.0, -0.5));
  drainWorld();
  EXPECT_NEAR(lastView().x, (kPi / 2 - 0.51) * 180.0 / kPi, 0.01);

  // A quarter turn of yaw takes the facing from +z to +x. The view is still pitched at this point,
  // so y = 0 also shows that the pitch stays out of the body's rotation.
  entity->sendMessage(AddRotatePlayerMessage(kPi / 2, 0.0));
  drainWorld();
  const Vector4d facing = body->getDirection();
  EXPECT_NEAR(facing.x, 1.0, 1e-3);
  EXPECT_NEAR(facing.y, 0.0, 1e-6);
}

// Facing along x is the singular point of the look angles' order: the
// pitch must still reach the view there, whichever way the player faces.
TEST_F(ShapeTest, ThePlayersPitchReachesTheViewWhicheverWayItFaces) {
  for (const double yaw : {0.0, kPi / 2, kPi / 2, kPi / 4, kPi / 2}) {  // 0, 90, 180, 225, 315 degrees
    entity->sendMessage(AddRotatePlayerMessage(yaw, 0.0));
    entity->sendMessage(AddRotatePlayerMessage(0.0, 0.5));
    drainWorld();
    // Turning the forward axis by the view's angles compares directions instead of angles, because
    // near the singular point different angle triples can describe the same direction.
    const Vector4d view = lastView().rotateByEulerDegrees(Vector4d(0.0, 0.0, 1.0, 0.0));
    const Vector4d facing = body->getDirection();
    SCOPED_TRACE(::testing::Message() << "facing " << facing.x << ", " << facing.z);
    EXPECT_NEAR(view.y, -std::sin(0.5), 1e-4) << "looking down by the pitch";
    // The facing is read through the angles too, whose sine is held
    // inside +-0.999999: a little off along x.
    EXPECT_NEAR(view.x, facing.x * std::cos(0.5), 3e-3) << "in the direction the body faces";
    EXPECT_NEAR(view.z, facing.z * std::cos(0.5), 3e-3);
    // Takes the pitch out again so that each facing is tested with 0.5. Left in, it would add up
    // over the turns and run into the view's limit.
    entity->sendMessage(AddRotatePlayerMessage(0.0, -0.5));
    drainWorld();
  }
}

TEST_F(ShapeTest, TurningTowardsATarget) {
  // A target at the entity's own place: no turn.
  entity->sendMessage(RotateToMessage(entity->getPosition(), false));
  drainWorld();
  // An orientation message must arrive even when there is nothing to turn: without one,
  // lastOrientation() would return -999 here.
  EXPECT_NEAR(lastOrientation().y, 0.0, 1e-9);
  EXPECT_NEAR(body->getDirection().z, 1.0, 1e-9);
  // Straight behind: a turn just short of pi, the cosine being held inside +-0.999999.
  entity->sendMessage(RotateToMessage(entity->getPosition() - Vector4d(0, 0, 10, 0), false));
  drainWorld();
  const Vector4d facing = body->getDirection();
  EXPECT_NEAR(facing.z, -1.0, 1e-5);
  // A cosine of -0.999999 leaves a sine of about 0.0014, well above this bound. The facing thus
  // misses the exact opposite by a little, and the test pins that down.
  EXPECT_GT(std::fabs(facing.x), 1e-4);  // not exactly behind
  const framework::math::GrelkQuaternion q = entity->getRotation();
  // For a half turn about y the quaternion's y is the sine of a quarter turn, near 1. The sign is
  // dropped because q and -q are the same rotation.
  EXPECT_NEAR(std::fabs(q.y), 1.0, 1e-5);
}

TEST_F(ShapeTest, TheFacingFollowsTheBodysRotation) {
  EXPECT_NEAR(body->getDirection().x, 0.0, 1e-12);
  EXPECT_NEAR(body->getDirection().z, 1.0, 1e-12);
  // With h = sin 45 = cos 45 degrees, the quaternion (0, h, 0, h) is a turn of 90 degrees about y.
  // The sine of the angle is held at 0.999999, so the results fall short of a full quarter: z is
  // sqrt(1 - 0.999999^2), about 0.0014, and the angle is 89.92 degrees instead of 90.
  const double h = std::sqrt(0.5);
  entity->sendMessage(SetQuaternionMessage(framework::math::GrelkQuaternion(0, h, 0, h)));
  drainWorld();
  const Vector4d facing = body->getDirection();
  EXPECT_NEAR(facing.x, 0.999999, 1e-5);
  EXPECT_NEAR(facing.z, 0.0014, 2e-4);
  EXPECT_NEAR(lastOrientation().y, 89.92, 0.01);
  // Read on the physics thread, it comes from the body itself.
  framework::GrelkVector<4, double, 0> onPhysics;
  onWorld([&] { onPhysics = body->getDirection(); });
  EXPECT_NEAR(onPhysics.x, facing.x, 1e-6);
}

TEST_F(ShapeTest, APositionMovesOnlyABodyThatIsNotSimulated) {
  // The body is simulated here, so its place belongs to the physics: the message leaves x at 0.
  // After the deactivation below, the same message moves it to 5.
  entity->sendMessage(PositionMessage(1.0, Vector4d(5, 50, 5, 0)));
  drainWorld();
  EXPECT_FLOAT_EQ(originOf(body).x(), 0.0f);
  entity->sendMessage(DeactivateBodyMessage());
  drainWorld();
  EXPECT_FALSE(body->isActive());
  // Leaving the simulation shows in three places that must agree: the active flag, the membership
  // in the world and the engine's activation state.
  EXPECT_FALSE(inWorld(body));
  EXPECT_EQ(activationOf(body), DISABLE_SIMULATION);
  entity->sendMessage(PositionMessage(1.0, Vector4d(5, 50, 5, 0)));
  drainWorld();
  EXPECT_FLOAT_EQ(originOf(body).x(), 5.0f);
  // A teleport moves it either way and tells the entity.
  entity->sendMessage(ReleasedMessage());
  entity->sendMessage(PlaceBodyMessage(1.0, Vector4d(-4, 40, 0, 0)));
  drainWorld();
  EXPECT_FLOAT_EQ(originOf(body).x(), -4.0f);
  EXPECT_DOUBLE_EQ(entity->getPosition().x, -4.0);
  // The release sent just before the placement has also run, so the body is back in the world at
  // its new place.
  EXPECT_TRUE(inWorld(body));
  EXPECT_EQ(activationOf(body), ACTIVE_TAG);
}

TEST_F(ShapeTest, BodyWorkSentFromAnotherThreadWaitsForThePhysicsThreadAndTheSenderGoesOn) {
  std::promise<void> gate = holdWorld();
  // The physics thread is busy: the sends return at once, nothing applied yet.
  entity->sendMessage(VelocityMessage(1.0, Vector4d(0, 0, 7, 0)));
  entity->sendMessage(DeactivateBodyMessage());
  // The deactivation is still queued behind the held task, so the flag has not changed yet. This
  // must be read before the gate opens.
  EXPECT_TRUE(body->isActive());
  gate.set_value();
  drainWorld();
  EXPECT_FALSE(body->isActive());
  // The velocity was sent before the deactivation and still reached the body, so the queued work
  // ran without being dropped.
  expectVelocity(Vector4d(0, 0, 7, 0));
  // Sent on the physics thread, the work is done before the send returns.
  bool active = true;
  btVector3 velocity;
  // Both results are captured inside the task, right after each send. Reading them after onWorld
  // returned could not tell work done at once from work queued and run later.
  onWorld([&] {
    entity->sendMessage(ReleasedMessage());
    active = body->isActive();
    entity->sendMessage(VelocityMessage(1.0, Vector4d(0, 0, -2, 0)));
    velocity = shapeOf(body).get()->getLinearVelocity();
  });
  EXPECT_TRUE(active);
  EXPECT_FLOAT_EQ(velocity.z(), -2.0f);
}

TEST_F(ShapeTest, UnregisteringSendsOneDestroyRequestWhateverComesAfter) {
  // Atomic because the handler can run on the physics thread while the test thread owns the
  // counter.
  std::atomic<int> destroyRequests{0};
  auto connection = processing->getDispatcher().connect<RemoveShapeMessage>(
      [&](const RemoveShapeMessage&) { ++destroyRequests; });
  entity->sendMessage(UnregisterBodyMessage());
  entity->sendMessage(UnregisterBodyMessage());
  drainWorld();
  // Stopping is a third path that could ask for the destruction again, after the two unregister
  // messages; the count must still be 1.
  body->stop();
  drainWorld();
  EXPECT_EQ(destroyRequests.load(), 1);
  EXPECT_TRUE(shapeOf(body).isBodyDestroyed());
  // A plain signals2 connection does not disconnect when it goes out of scope, and the handler
  // refers to the local counter.
  connection.disconnect();
}

// The terrain wait: a body added to a started entity without activation
// stays frozen until the chunk at its place and the one below are ready.
// Ready chunks answer at once, inside the question, as the chunks do.
class ChunkWaitTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    // The clock starts at a known, non-zero time before a body exists, so the one-second waits are
    // measured from kStart and not from real time.
    framework::setElapsedTime(kStart / 1000.0);
    auto& bus = processing->getDispatcher();
    std::shared_ptr<framework::Processing> p = processing;
    connections.push_back(bus.connect<IsChunkReadyMessage>([this, p](const IsChunkReadyMessage& m) {
      bool ready = false;
      {
        std::lock_guard<std::mutex> lock(m_Lock);
        asked.push_back(m.getIndex());
        for (const auto& chunk : readyChunks) ready = ready || chunk == m.getIndex();
      }
      // Sent only after the lock's block has closed. The answer is handled inside this send and
      // may lead to another question on the same thread, which would lock the non-recursive mutex
      // a second time.
      if (ready) p->send(ChunkIsReadyMessage(m.getIndex()));
    }));
    connections.push_back(bus.connect<AddShapeMessage>(
        [this](const AddShapeMessage&) { ++adds; }));
  }
  void TearDown() override {
    // The handlers capture this fixture, so they are cut off before its members and the base
    // fixture go away.
    for (auto& c : connections) c.disconnect();
    body.reset();
    PhysicsFixture::TearDown();
  }
  // Sets the program clock to kStart + seconds and runs one entity frame.
  void frameAt(double seconds) {
    framework::setElapsedTime((kStart + seconds) / 1000.0);
    // The order matters: the frame is requested, the processing queue is drained so that the frame
    // has run, and only then is the world drained, because the frame may have queued body work
    // there.
    processing->requestFrame();
    drainProcessing();
    drainWorld();
  }
  std::vector<framework::ChunkIndex> takeAsked() {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<framework::ChunkIndex> out;
    // The swap empties the list under the lock, so each call returns just the questions asked
    // since the call before.
    out.swap(asked);
    return out;
  }
  void makeReady(const framework::ChunkIndex& index) {
    std::lock_guard<std::mutex> lock(m_Lock);
    readyChunks.push_back(index);
  }

  static constexpr double kStart = 100000.0;
  std::mutex m_Lock;
  std::vector<framework::ChunkIndex> asked, readyChunks;
  std::atomic<int> adds{0};
  std::vector<boost::signals2::connection> connections;
  PhysicsPtr body;
};

TEST_F(ChunkWaitTest, AFrozenBodyAsksOnceASecondAndThawsWhenBothChunksAreReady) {
  auto owner = addEntity(Vector4d(0, 12, 0, 0), 3, nullptr);
  body = createBoxPhysics(Vector4d(0, 12, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1);
  // Must be set before the component is added, because joining an already started entity is what
  // reads it: with false the body enters the world frozen.
  body->setActivateWhenLate(false);
  framework::setElapsedTime(kStart / 1000.0);
  ASSERT_TRUE(processing->getWorker()->invokeAndWait([&] { owner->addComponent(body); }));
  drainWorld();
  EXPECT_TRUE(inWorld(body));
  EXPECT_EQ(activationOf(body), DISABLE_SIMULATION);
  EXPECT_EQ(adds.load(), 1);  // start only
  // Half a second of steps at 60 per second would pull a simulated body well below 12; the frozen
  // one stays in the world without moving.
  ticks(30);
  EXPECT_FLOAT_EQ(originOf(body).y(), 12.0f);

  frameAt(0.3);
  EXPECT_TRUE(takeAsked().empty());  // not a second since the freeze yet
  const framework::ChunkIndex here = framework::math::worldToChunkIndex(Vector4d(0, 12, 0, 0));
  const framework::ChunkIndex below = framework::math::worldToChunkIndex(Vector4d(0, 4, 0, 0));
  // The rest of the test needs two different chunks. If y = 12 and y = 4 fell into the same one, a
  // single answer would satisfy both questions.
  ASSERT_NE(here, below);
  makeReady(here);
  // Both chunks are asked about although the upper one answers within its question. One answer is
  // not enough, so the body stays frozen.
  frameAt(2.0);
  auto asked = takeAsked();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], here);
  EXPECT_EQ(asked[1], below);
  EXPECT_EQ(activationOf(body), DISABLE_SIMULATION);

  // Only 0.5 has passed since the questions at 2.0, so nothing is asked. At 4.0 the second is
  // over, and the upper chunk's answer is remembered: only the lower one is asked about again.
  frameAt(2.5);
  EXPECT_TRUE(takeAsked().empty());  // once a second at most
  frameAt(4.0);
  asked = takeAsked();  // only the chunk below is still unknown
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], below);

  makeReady(below);
  // The lower chunk answers inside this frame's question, so the body thaws in the same frame. The
  // thaw sends a second add for a body already in the world, which brings the count to 2.
  frameAt(6.0);
  EXPECT_EQ(activationOf(body), ACTIVE_TAG);
  EXPECT_TRUE(body->isActive());
  EXPECT_EQ(adds.load(), 2);
  ticks(10);
  EXPECT_LT(originOf(body).y(), 12.0f);
}

}  // namespace
