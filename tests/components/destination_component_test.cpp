// The destination: every frame the owner hears where the destination lies
// (18) while outside the arrival radius, and that it has arrived (11) once
// strictly inside, or the component leaves when told to remove itself.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/DestinationComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/families/EntityFamilies.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using framework::Vector4d;
using framework::component::DestinationComponent;

// Checks, one frame at a time, which of its two notices a destination component sends its owner,
// and when it sends neither. Each test calls make to bring up an owner with the component, may
// then change the destination or the active state, runs frames and counts the log. The clock is
// never moved, because the outcomes depend on distance and on the number of frames alone.
class DestinationTest : public ComponentFixture {
 protected:
  void make(const Vector4d& ownerAt, const Vector4d& destination, bool removeOnArrival, double radius) {
    owner = makeEntity(ownerAt);
    component = std::make_shared<DestinationComponent>(owner, destination, removeOnArrival, radius);
    owner->addComponent(component);
    // This runs a frame with the component already attached. The watches are connected afterwards,
    // so whatever that frame sends is not counted and the totals begin with the test's own first
    // frame.
    addEntity(owner);
    log.watch<OnTheWayMessage>(owner, "owner");
    log.watch<ArrivedMessage>(owner, "owner");
  }
  void dropHandles() override {
    component.reset();
    owner.reset();
  }
  std::size_t notices() const { return log.count<OnTheWayMessage>("owner"); }
  std::size_t arrivals() const { return log.count<ArrivedMessage>("owner"); }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<DestinationComponent> component;
};

struct ArrivalCase {
  const char* what;
  Vector4d offset;  // of the owner from the destination
  double radius;
  bool arrived;
};

class DestinationArrival : public DestinationTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(DestinationArrival, CountsStrictlyInsideTheRadius) {
  const ArrivalCase& c = GetParam();
  const Vector4d destination(4, 20, -6, 1);
  // The small whole-number coordinates keep the 3-4-5 case exact: the owner stands at (7, 20, -2),
  // precisely 5 from the destination, and must not count as arrived.
  make(destination + c.offset, destination, false, c.radius);
  frame();
  EXPECT_EQ(arrivals(), c.arrived ? 1u : 0u) << c.what;
  EXPECT_EQ(notices(), c.arrived ? 0u : 1u) << c.what;
  if (c.arrived) {
    EXPECT_EQ(log.of<ArrivedMessage>("owner")[0].getEntity(), owner);
  } else {
    EXPECT_EQ(log.of<OnTheWayMessage>("owner")[0].getVector(), destination);
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, DestinationArrival,
                         ::testing::Values(ArrivalCase{"exactly at the radius", Vector4d(3, 0, 4, 0), 5.0, false},
                                           ArrivalCase{"half below, radius 0.7", Vector4d(0, -0.5, 0, 0), 0.7, true},
                                           ArrivalCase{"height counts", Vector4d(0, 0.71, 0, 0), 0.7, false},
                                           ArrivalCase{"w plays no part", Vector4d(0, 0, 0, 50), 0.7, true},
                                           ArrivalCase{"radius 0 never arrives", Vector4d(), 0.0, false},
                                           ArrivalCase{"a negative radius acts as its size", Vector4d(0.5, 0, 0, 0),
                                                       -0.7, true}));

TEST_F(DestinationTest, ArrivalIsAnnouncedInEveryFrameInside) {
  make(Vector4d(0, 0, 0, 0), Vector4d(0.1, 0, 0, 0), false, 0.7);
  frame();
  frame();
  EXPECT_EQ(arrivals(), 2u);
  for (const auto& m : log.of<ArrivedMessage>("owner")) EXPECT_EQ(m.getEntity(), owner);
}

// The owner stands 0.1 from its first destination, so a frame that still used it would log an
// arrival and no notice. The radius given at construction outlives the change.
TEST_F(DestinationTest, ANewDestinationTakesEffectOnTheNextFrame) {
  make(Vector4d(0, 0, 0, 0), Vector4d(0.1, 0, 0, 0), false, 0.7);
  owner->sendMessage(SetDestinationMessage(Vector4d(9, 9, 9, 0), false));
  frame();
  const auto sent = log.of<OnTheWayMessage>("owner");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].getVector(), Vector4d(9, 9, 9, 0));
  EXPECT_EQ(component->getRadius(), 0.7);
}

TEST_F(DestinationTest, ToldToRemoveItselfWhileInsideItLeavesSilently) {
  // Starts 3 units away with removal off, so the component cannot leave during bring-up. The
  // message then brings the destination to 0.2, inside the radius of 0.7, and turns removal on.
  make(Vector4d(0, 0, 0, 0), Vector4d(3, 0, 0, 0), false, 0.7);
  owner->sendMessage(SetDestinationMessage(Vector4d(0.2, 0, 0, 0), true));
  frame();
  EXPECT_EQ(arrivals() + notices(), 0u);
  // The removal is queued during the frame, and frame() drains the worker again afterwards, so it
  // has taken effect by now.
  EXPECT_FALSE(hasComponent(owner, component));
  frame();
  EXPECT_EQ(arrivals() + notices(), 0u);
}

TEST_F(DestinationTest, AnInactiveComponentSendsNothing) {
  make(Vector4d(0, 0, 0, 0), Vector4d(30, 0, 0, 0), false, 0.7);
  component->deactivate();
  frame();
  EXPECT_EQ(arrivals() + notices(), 0u);
  component->activate();
  frame();
  // One notice in total: the frame spent inactive is not made up for after activation.
  EXPECT_EQ(notices(), 1u);
}

}  // namespace
