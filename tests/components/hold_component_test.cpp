// Carrying one entity in front of the owner, in the real physics world: the
// held body leaves the world while carried and follows the hold point every
// frame; drop, put-down and throw let it go (back in the world), each
// telling the held entity and the owner in its own order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "components/BodyTestSupport.h"
#include "components/ComponentTestSupport.h"
#include "framework/components/HoldComponent.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/families/EntityFamilies.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace framework::messages;
using components_test::BodyFixture;
using components_test::BodyPtr;
using components_test::expectVector;
using framework::Vector4d;
using framework::component::HoldComponent;

using HoldRequest = HoldEntityMessage;
using EntityPtr = std::shared_ptr<framework::Entity>;

// The tests talk to a HoldComponent through messages sent to its owner and check three things: the
// order of messages sent out, the held entity the component names, and whether the box's body is
// in the physics world. Every tell waits until the worker has handled its message, so the checks
// after it see the finished result. Carrying itself happens in frames, so tests that need the box
// moved call simulate. The log holds one common order for held entity and owner, which is how
// sequences across both are checked.
class HoldTest : public BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    owner = makeEntity(Vector4d(0, 2, 0, 0));
    hold = std::make_shared<HoldComponent>(owner);
    owner->addComponent(hold);
    addEntity(owner);
    entities.push_back(owner);
  }
  // Besides the hold and the owner, the list of crate bodies is emptied, so the test keeps no body
  // handle past this hook.
  void dropBodyHandles() override {
    hold.reset();
    owner.reset();
    crateBodies.clear();
  }
  // A box lying about, with its body in the world.
  EntityPtr crate(const Vector4d& at) {
    auto body = createBoxPhysics(at, Vector4d(0.5, 0.5, 0.5, 0), 1.0, 1, 1);
    crateBodies.push_back(body);
    auto entity = addBodyEntity(at, 300, body);
    watch(entity, "held");
    return entity;
  }
  void watch(const EntityPtr& entity, const std::string& label) {
    log.watch<DeactivateBodyMessage>(entity, label);
    log.watch<ReleasedMessage>(entity, label);
    log.watch<PickedUpMessage>(entity, label);
    log.watch<ThrowHeldMessage>(entity, label);
    log.watch<VelocityMessage>(entity, label);
  }
  // Kept apart from SetUp so that each test decides from which moment the owner's messages count.
  void watchOwner() {
    log.watch<NowHoldingMessage>(owner, "owner");
    log.watch<LetGoMessage>(owner, "owner");
    log.watch<LetGoAtMessage>(owner, "owner");
  }
  // Sent from the test's thread as the physics thread or a tool would;
  // the hold handles it on "ProcessingWorker", which this waits for.
  void tell(const framework::messages::Message_base& message) {
    owner->sendMessage(message);
    drain();
  }
  // The vector's length sets the hold distance, so the default carries the entity one unit away.
  void pickUp(const EntityPtr& entity, const Vector4d& v = Vector4d(1, 0, 0, 0)) { tell(HoldRequest(entity, v)); }
  void aim(const Vector4d& angles) { tell(LookAnglesMessage(1.0, angles)); }
  void orient(const Vector4d& angles) { tell(OrientationMessage(1.0, angles)); }

  EntityPtr owner;
  std::shared_ptr<HoldComponent> hold;
  std::vector<BodyPtr> crateBodies;
};

struct DistanceCase {
  Vector4d request;
  double distance;
};

class HoldDistance : public HoldTest, public ::testing::WithParamInterface<DistanceCase> {};

// This needs frames after the pick-up: the request only takes the body out of the world, and the
// updates move it to the hold point.
TEST_P(HoldDistance, IsTheRequestsLengthAndTheCarriedBodyFollowsTheHoldPoint) {
  auto box = crate(Vector4d(5, 0.5, 5, 0));
  aim(Vector4d(0, 90, 0, 0));  // holds along x
  pickUp(box, GetParam().request);
  EXPECT_DOUBLE_EQ(hold->getHoldDistance(), GetParam().distance);
  EXPECT_FALSE(inWorld(crateBodies[0])) << "a carried body leaves the physics world";
  simulate(3);
  // The owner stands at (0, 2, 0) and the aim points along x, so a distance of 1.5 puts the hold
  // point at (1.5, 2, 0).
  const Vector4d point(GetParam().distance, 2, 0, 0);
  expectVector(point, box->getPosition(), 1e-6);
  const btVector3 origin = originOf(crateBodies[0]);
  // The body gets a wider tolerance than the entity, since Bullet's vectors are single precision
  // unless it is built for doubles.
  EXPECT_NEAR(origin.x(), point.x, 1e-4);
  EXPECT_NEAR(origin.y(), point.y, 1e-4);
  EXPECT_NEAR(origin.z(), point.z, 1e-4);
}

// (1, 0.5, 1) has length sqrt(1 + 0.25 + 1) = 1.5, and (0, -3, 4) has sqrt(9 + 16) = 5 with the 9
// in w ignored. The request's own direction has no effect on where the box ends up.
INSTANTIATE_TEST_SUITE_P(Requests, HoldDistance,
                         ::testing::Values(DistanceCase{Vector4d(1, 0.5, 1, 0), 1.5},
                                           DistanceCase{Vector4d(0, 0, 0, 0), 0.0},  // at the owner's position
                                           DistanceCase{Vector4d(0, -3, 4, 9), 5.0}));  // w plays no part

struct DirectionCase {
  const char* what;
  std::vector<std::pair<bool, Vector4d>> messages;  // true: aim, false: orientation
  Vector4d direction;
};

class HoldDirection : public HoldTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(HoldDirection, ComesFromTheAimOnceOneArrivedElseFromTheOrientation) {
  // The messages are sent strictly in the order listed, because the cases differ in which kind
  // came first.
  for (const auto& [isAim, angles] : GetParam().messages) isAim ? aim(angles) : orient(angles);
  expectVector(GetParam().direction, hold->getDirection(), 1e-9);
}

// Angles are in degrees and the second one turns the direction: 0 points along +z, 90 along +x and
// 180 along -z. Before either message the direction is the zero vector. An aim overrides an
// earlier orientation, and a later orientation cannot displace it.
INSTANTIATE_TEST_SUITE_P(
    Messages, HoldDirection,
    ::testing::Values(DirectionCase{"none yet", {}, Vector4d(0, 0, 0, 0)},
                      DirectionCase{"orientation alone", {{false, Vector4d(0, 0, 0, 0)}}, Vector4d(0, 0, 1, 0)},
                      DirectionCase{"aim", {{true, Vector4d(0, 90, 0, 0)}}, Vector4d(1, 0, 0, 0)},
                      DirectionCase{"orientation after an aim changes nothing",
                                    {{true, Vector4d(0, 90, 0, 0)}, {false, Vector4d(0, 0, 0, 0)}},
                                    Vector4d(1, 0, 0, 0)},
                      DirectionCase{"the aim follows an orientation",
                                    {{false, Vector4d(0, 0, 0, 0)}, {true, Vector4d(0, 180, 0, 0)}},
                                    Vector4d(0, 0, -1, 0)}));

TEST_F(HoldTest, APickUpTellsTheEntityAndThenTheOwner) {
  auto box = crate(Vector4d(5, 0.5, 5, 0));
  watchOwner();
  pickUp(box);
  // Each entry is the watch label and the message's number. The held entity hears both of its
  // messages before the owner is told.
  EXPECT_EQ(log.order(), (std::vector<std::string>{"held:120", "held:10", "owner:61"}));
  EXPECT_EQ(log.of<NowHoldingMessage>("owner")[0].getEntity(), box);
  EXPECT_EQ(hold->getHeld(), box);
}

// Kept as the tools use it: a second request while holding removes what was
// held from the world and takes nothing; the next one takes its entity.
TEST_F(HoldTest, ASecondRequestRemovesTheHeldEntityAndTheThirdTakesItsOwn) {
  auto first = crate(Vector4d(5, 0.5, 5, 0));
  auto second = crate(Vector4d(-5, 0.5, 5, 0));
  pickUp(first);
  log.clear();
  pickUp(second);
  EXPECT_EQ(log.size(), 0u) << "nothing is sent";
  EXPECT_EQ(hold->getHeld(), nullptr);
  // A frame has to pass before the listing is checked. The second crate must still be listed,
  // because the refused request may not touch it.
  simulate(1);
  EXPECT_FALSE(listed(first));
  EXPECT_TRUE(listed(second));
  pickUp(second);
  EXPECT_EQ(hold->getHeld(), second);
}

TEST_F(HoldTest, DropPutsTheBodyBackWhereItIsAndTellsTheOwner) {
  auto box = crate(Vector4d(5, 0.5, 5, 0));
  pickUp(box);
  // Two frames carry the box away from where it was created, so the drop happens during a running
  // hold and not straight after the pick-up.
  simulate(2);
  watchOwner();
  log.clear();
  tell(DropHeldMessage());
  EXPECT_EQ(log.order(), (std::vector<std::string>{"held:119", "owner:62"}));
  EXPECT_EQ(log.of<LetGoMessage>("owner")[0].getEntity(), box);
  EXPECT_TRUE(inWorld(crateBodies[0]));
  EXPECT_EQ(hold->getHeld(), nullptr);
}

TEST_F(HoldTest, PutDownForwardsTheRequestPlacesTheEntityAtTheHoldPointAndLetsItGo) {
  auto box = crate(Vector4d(5, 0.5, 5, 0));
  aim(Vector4d(0, 0, 0, 0));
  // With the aim along +z and a request of length 2, the hold point is (0, 2, 0) + (0, 0, 2) = (0,
  // 2, 2). The (9, 9, 9) sent below is merely handed on to the held entity and has no part in the
  // placing.
  pickUp(box, Vector4d(0, 0, 2, 0));
  watchOwner();
  log.watch<PositionMessage>(box, "held");
  log.clear();
  tell(ThrowHeldMessage(1.0, Vector4d(9, 9, 9, 0)));
  // The request is forwarded first, then the position is set, then the entity is released, and the
  // owner hears last. The place is therefore settled before the release.
  EXPECT_EQ(log.order(), (std::vector<std::string>{"held:76", "held:136", "held:119", "owner:63"}));
  const auto placed = log.of<PositionMessage>("held");
  EXPECT_EQ(placed[0].getFactor(), 1.0);
  expectVector(Vector4d(0, 2, 2, 0), placed[0].getVector());
  expectVector(Vector4d(0, 2, 2, 0), log.of<LetGoAtMessage>("owner")[0].getVector());
  expectVector(Vector4d(9, 9, 9, 0), log.of<ThrowHeldMessage>("held")[0].getVector());
  EXPECT_TRUE(inWorld(crateBodies[0]));
  // No simulate call lies between the request and this check, so the body has to be at the hold
  // point once the message is handled, without help from a later frame.
  const btVector3 origin = originOf(crateBodies[0]);
  EXPECT_NEAR(origin.z(), 2.0, 1e-4);
}

TEST_F(HoldTest, AThrowHandsItsVelocityToTheBodyAndLogsWhereItWent) {
  auto box = crate(Vector4d(5, 0.5, 5, 0));
  pickUp(box);
  simulate(1);
  watchOwner();
  log.clear();
  testsupport::LogCapture lines;
  tell(ThrownMessage(8.0, Vector4d(0, 0.5, 1, 0)));
  // The release precedes the velocity. A put-down forwards its message before the release, so the
  // two sequences must not be merged into one.
  EXPECT_EQ(log.order(), (std::vector<std::string>{"held:119", "held:93", "owner:62"}));
  const auto velocity = log.of<VelocityMessage>("held")[0];
  EXPECT_EQ(velocity.getFactor(), 8.0);
  expectVector(Vector4d(0, 0.5, 1, 0), velocity.getVector());
  EXPECT_TRUE(inWorld(crateBodies[0]));
  // Only the sign along z is checked, as the throw's vector points mainly that way. The exact
  // speed is left open.
  const btVector3 v = velocityOf(crateBodies[0]);
  EXPECT_GT(v.z(), 0.0) << "the body flies off along the throw";
  EXPECT_EQ(lines.count({"[debug] ", "Bomb thrown at HoldComponent at position : [", ",", "]"}), 1u);
}

TEST_F(HoldTest, LettingGoWithNothingHeldDoesNothing) {
  watchOwner();
  tell(DropHeldMessage());
  tell(ThrowHeldMessage(1.0, Vector4d()));
  tell(ThrownMessage(8.0, Vector4d(0, 0, 1, 0)));
  // A null entity must be turned away before anything is taken or sent, just like a let-go with
  // empty hands.
  tell(HoldRequest(nullptr, Vector4d(1, 0, 0, 0)));  // names nobody: ignored
  simulate(1);
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(HoldTest, AGoneNoticeForgetsOnlyTheHeldEntity) {
  auto box = crate(Vector4d(5, 0.5, 5, 0));
  auto other = makeEntity();
  pickUp(box);
  // The notice carries a key, so the hold has to compare it with the held entity's key before it
  // forgets anything.
  tell(ReleaseObjectIdMessage(other->getKey()));
  EXPECT_EQ(hold->getHeld(), box);
  log.clear();
  tell(ReleaseObjectIdMessage(box->getKey()));
  EXPECT_EQ(hold->getHeld(), nullptr);
  EXPECT_EQ(log.size(), 0u);
}

// The hold never keeps its entity alive: destroyed elsewhere, the hold ends
// silently and frames send it nothing.
TEST_F(HoldTest, AHeldEntityDestroyedElsewhereEndsTheHold) {
  // This entity is never added to the world, so the local pointer is the one the test relies on to
  // keep it alive. Had the hold kept a shared pointer, the weak pointer below would not expire.
  auto held = makeEntity(Vector4d(3, 0, 0, 0));
  std::weak_ptr<framework::Entity> watchHeld = held;
  pickUp(held);
  ASSERT_EQ(hold->getHeld(), held);
  held.reset();
  EXPECT_TRUE(watchHeld.expired());
  EXPECT_EQ(hold->getHeld(), nullptr);
  watchOwner();
  simulate(1);
  tell(DropHeldMessage());
  EXPECT_EQ(log.size(), 0u);
}

// Drop and throw from two threads at once let go of the one held entity
// once: the owner hears of it once, whichever wins.
TEST_F(HoldTest, TwoLetGosAtOnceReleaseTheEntityOnce) {
  const std::shared_ptr<framework::Worker> worker = processing->getWorker();
  auto box = crate(Vector4d(5, 0.5, 5, 0));
  watchOwner();
  // A single round could easily run in one fixed order, so fifty are played. The box must be free
  // again after each, since a pick-up while it is still held would remove it instead.
  for (int round = 0; round < 50; ++round) {
    pickUp(box);
    std::thread thrower([this] { owner->sendMessage(ThrownMessage(1.0, Vector4d(0, 0, 1, 0))); });
    std::thread dropper([this] { owner->sendMessage(DropHeldMessage()); });
    std::thread carrier([this, worker] {
      // The posted task owns its copy of the hold's pointer, so it stays valid even if it runs
      // after the carrier thread has ended.
      worker->post([held = hold] { held->update(); });  // a frame's carrying, where frames run
    });
    thrower.join();
    dropper.join();
    carrier.join();
    // The joins come first, so that all three threads have sent or posted their work before the
    // drain waits for it.
    drain();
    // The log is not cleared between rounds, so the count grows by one each time: 1 after round 0
    // and 50 after round 49. A double release or a lost one stops the test at that round.
    ASSERT_EQ(log.count<LetGoMessage>("owner"), static_cast<std::size_t>(round + 1)) << "round " << round;
  }
}

}  // namespace
