// The idle flight: rest 11 s, whirl 31 s round a ring of eight waypoints
// above the raised centre with the gravity off, then back towards the centre
// under a weak gravity. The whirl steers through a destination component on
// its owner and moves it on at every arrival; one destination component
// serves every cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/DestinationComponent.h"
#include "framework/components/WhirlComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/families/EntityFamilies.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using components_test::expectVector;
using framework::Vector4d;
using framework::component::DestinationComponent;
using framework::component::WhirlComponent;

class WhirlTest : public ComponentFixture {
 protected:
  void make(const Vector4d& centre = Vector4d(0, 10, 0, 0), double radius = 2.0, const Vector4d& at = Vector4d()) {
    owner = makeEntity(at);
    whirl = std::make_shared<WhirlComponent>(owner, centre, radius);
    owner->addComponent(whirl);
    addEntity(owner);
    log.watch<SetDestinationMessage>(owner, "owner");
    log.watch<GravityMessage>(owner, "owner");
    log.watch<ArrivedMessage>(owner, "owner");
  }
  void dropHandles() override {
    whirl.reset();
    owner.reset();
  }
  std::vector<std::shared_ptr<DestinationComponent>> destinations() const {
    std::vector<std::shared_ptr<DestinationComponent>> out;
    for (const auto& c : owner->getComponents())
      if (auto d = std::dynamic_pointer_cast<DestinationComponent>(c)) out.push_back(d);
    return out;
  }
  void arrive() { onWorker([this] { owner->getDispatcher().send(ArrivedMessage(owner)); }); }
  void attack() { onWorker([this] { owner->getDispatcher().send(AttackMessage(owner, true)); }); }
  // The last new destination the whirl sent.
  Vector4d lastSent() const {
    const auto sent = log.of<SetDestinationMessage>("owner");
    return sent.empty() ? Vector4d(-99, -99, -99, -99) : sent.back().getVector();
  }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<WhirlComponent> whirl;
};

TEST_F(WhirlTest, TheRingIsASquareOfSideRAboveTheRaisedCentre) {
  make(Vector4d(0, 10, 0, 0), 2.0);
  const std::array<Vector4d, 8> expected = {Vector4d(1, 13, 1, 0),  Vector4d(0, 13, 1, 0),  Vector4d(-1, 13, 1, 0),
                                            Vector4d(-1, 13, 0, 0), Vector4d(-1, 13, -1, 0), Vector4d(0, 13, -1, 0),
                                            Vector4d(1, 13, -1, 0), Vector4d(1, 13, 0, 0)};
  for (std::size_t i = 0; i < expected.size(); ++i) expectVector(expected[i], whirl->getRing()[i]);
  expectVector(Vector4d(0, 11, 0, 0), whirl->getRaisedCentre());
}

TEST_F(WhirlTest, RestsElevenWholeSecondsWhirlsThirtyOneAndRestsAgain) {
  make();
  struct Step {
    double seconds;
    bool whirling;
    std::size_t destinations;
    std::vector<std::string> told;  // 20 and 133, in order
  };
  const std::vector<Step> steps = {
      {10.999, false, 0, {}},
      {11.0, true, 1, {"owner:133"}},         // gravity off
      {41.999, true, 1, {}},                  // 30 whole seconds: not more than 30
      {42.0, false, 1, {"owner:20", "owner:133"}},  // to the raised centre, weak gravity
      {52.999, false, 1, {}},
      {53.0, true, 1, {"owner:20"}},          // the same destination component, sent to p1
  };
  for (const Step& step : steps) {
    log.clear();
    frameAt(step.seconds);
    frame();  // a component added in a frame is listed from the next one
    std::vector<std::string> told;
    for (const auto& id : log.order())
      if (id != "owner:11") told.push_back(id);
    EXPECT_EQ(whirl->isWhirling(), step.whirling) << "at " << step.seconds << " s";
    EXPECT_EQ(destinations().size(), step.destinations) << "at " << step.seconds << " s";
    // The 133 that starts the second whirl follows its 20.
    if (step.seconds == 53.0) told.erase(std::remove(told.begin(), told.end(), "owner:133"), told.end());
    EXPECT_EQ(told, step.told) << "at " << step.seconds << " s";
  }
  const auto gravities = log.of<GravityMessage>("owner");
  ASSERT_EQ(gravities.size(), 1u);
  EXPECT_EQ(gravities[0].getFactor(), 0.0);
  expectVector(Vector4d(), gravities[0].getVector());
}

TEST_F(WhirlTest, TheDestinationStartsAtP1WithRadiusPoint7AndFollowsTheArrivals) {
  make();
  frameAt(11.0);
  frame();
  auto added = destinations();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->getRadius(), 0.7);
  EXPECT_FALSE(added[0]->getRemoveOnArrival());
  expectVector(whirl->getRing()[0], added[0]->getDestination());
  // Each arrival moves the destination on; p8 leads back to p1.
  for (int i = 1; i <= 9; ++i) {
    arrive();
    expectVector(whirl->getRing()[i % 8], lastSent());
    expectVector(whirl->getRing()[i % 8], added[0]->getDestination());
    EXPECT_FALSE(log.of<SetDestinationMessage>("owner").back().getRemove());
  }
}

TEST_F(WhirlTest, AWaypointOffTheRingLeadsToP1) {
  make();
  expectVector(Vector4d(), whirl->getWaypoint());
  whirl->nextWaypoint();
  expectVector(whirl->getRing()[0], whirl->getWaypoint());
}

TEST_F(WhirlTest, ArrivingWhileRestingRemovesTheDestinations) {
  make();
  frameAt(11.0);
  owner->addComponent(std::make_shared<DestinationComponent>(owner, Vector4d(5, 5, 5, 0), false, 1.0));
  frameAt(42.0);
  ASSERT_EQ(destinations().size(), 2u);
  arrive();
  frameAt(42.1);
  EXPECT_TRUE(destinations().empty());
}

// Mended: a whirl that starts before the owner reached the raised centre
// sends its one destination component to p1 again instead of adding
// another, cycle after cycle.
TEST_F(WhirlTest, CyclesWithoutReachingTheCentreKeepOneDestination) {
  make();
  double t = 0.0;
  for (int cycle = 0; cycle < 5; ++cycle) {
    t += 11.0;
    frameAt(t);
    frame();
    ASSERT_EQ(destinations().size(), 1u) << "cycle " << cycle;
    expectVector(whirl->getRing()[0], destinations()[0]->getDestination());
    t += 31.0;
    frameAt(t);
    expectVector(whirl->getRaisedCentre(), destinations()[0]->getDestination());
  }
}

TEST_F(WhirlTest, AnAttackDropsTheSteeringButTheWhirlRunsOnItsTimes) {
  make();
  frameAt(11.0);
  frame();
  auto first = destinations();
  ASSERT_EQ(first.size(), 1u);
  log.clear();
  attack();
  frameAt(12.0);
  EXPECT_TRUE(destinations().empty());
  const auto gravities = log.of<GravityMessage>("owner");
  ASSERT_EQ(gravities.size(), 1u);
  EXPECT_EQ(gravities[0].getFactor(), 1.0);
  expectVector(Vector4d(0, -0.1, 0, 0), gravities[0].getVector());
  EXPECT_TRUE(whirl->isWhirling());
  frameAt(42.0);
  EXPECT_FALSE(whirl->isWhirling()) << "the whirl still ends on time";
  EXPECT_TRUE(destinations().empty());
  frameAt(53.0);
  frame();
  auto second = destinations();
  ASSERT_EQ(second.size(), 1u) << "the next whirl adds a new destination component";
  EXPECT_NE(second[0], first[0]);
}

// An announcement in the very frame the whirl began removes the destination
// component it has just added, though the owner lists it only from the next
// frame on.
TEST_F(WhirlTest, AnAttackInTheFrameTheWhirlStartsRemovesItsNewDestination) {
  make();
  clock.set(kStart + 11.0);
  onWorker([this] {
    whirl->update();
    owner->getDispatcher().send(AttackMessage(owner, true));
  });
  frame();
  frame();
  EXPECT_TRUE(destinations().empty());
}

// Below a radius of 1.4 neighbouring points lie within 0.7 of each other:
// an owner sitting at p2 arrives in consecutive frames at p1, p2 and p3 and
// heads for p4, which lies just outside.
TEST_F(WhirlTest, ASmallRingAdvancesSeveralWaypointsInConsecutiveFrames) {
  const Vector4d centre(0, 10, 0, 0);
  make(centre, 1.0, Vector4d(0, 12, 0.5, 0));  // p2 = C + (0, 1, 0.5)
  expectVector(Vector4d(0, 12, 0.5, 0), whirl->getRing()[1]);
  frameAt(11.0);
  std::vector<std::size_t> arrivals;
  for (int f = 1; f <= 4; ++f) {
    frameAt(11.0 + 0.016 * f);
    arrivals.push_back(log.count<ArrivedMessage>("owner"));
  }
  EXPECT_EQ(arrivals, (std::vector<std::size_t>{1, 2, 3, 3}));
  expectVector(whirl->getRing()[3], whirl->getWaypoint());
}

}  // namespace
