// The swimming component: one notice per crossing of the water line, on the
// owner and, for the player only, on the Processing's bus.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "game/world/SwimmingComponent.h"
#include "tests/support/ProcessingFixture.h"

namespace {

using framework::Vector4d;
using grelk::SwimmingComponent;

// An owner of the scene type with a swimming component, and the notices
// heard on the owner and on the bus.
class Swimmer {
 public:
  // Listening starts only after init(), so both lists hold just what the test itself provokes. The
  // component is added before init() so that it is set up together with its owner.
  explicit Swimmer(unsigned sceneType)
      : processing(testsupport::makeProcessing(testsupport::ProcessingStage::Created)) {
    owner = std::make_shared<framework::Entity>(Vector4d(), processing);
    owner->setSceneType(sceneType);
    swimming = std::make_shared<SwimmingComponent>();
    owner->addComponent(swimming);
    owner->init();
    record(owner->getDispatcher(), onOwner);
    record(processing->getDispatcher(), onBus);
  }
  // The handlers keep references to onOwner and onBus, so they are cut off before anything shuts
  // down. A test may already have dropped the owner, hence the null check; releaseCreated() comes
  // after the owner is gone.
  ~Swimmer() {
    for (auto& c : m_Connections) c.disconnect();
    if (owner) owner->shutdown();
    owner.reset();
    framework::Processing::releaseCreated();
  }
  // The owner at height y hears one collision notice (with no other party).
  void collideAt(double y) {
    // The position goes first: the height check runs on the collision notice and has to find the
    // new y.
    owner->sendMessage(framework::Entity::PositionMessage(Vector4d(3.0, y, 4.0, 0.0)));
    owner->sendMessage(SwimmingComponent::CollisionMessage(nullptr));
  }

  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<SwimmingComponent> swimming;
  std::vector<int> onOwner;
  std::vector<int> onBus;

 private:
  void record(framework::MessageDispatcher& dispatcher, std::vector<int>& heard) {
    // 14 and 15 stand for entering and leaving, so one list keeps the order of both kinds.
    m_Connections.push_back(dispatcher.connect<SwimmingComponent::EnteredWaterMessage>(
        [&heard](const SwimmingComponent::EnteredWaterMessage&) { heard.push_back(14); }));
    m_Connections.push_back(dispatcher.connect<SwimmingComponent::LeftWaterMessage>(
        [&heard](const SwimmingComponent::LeftWaterMessage&) { heard.push_back(15); }));
  }
  std::vector<boost::signals2::connection> m_Connections;
};

TEST(Swimming, EachCrossingSendsOneNotice) {
  struct Case {
    const char* name;
    std::vector<double> heights;
    std::vector<int> notices;
    bool underWaterAfter;
  };
  // The water line is at -5.0 and counts as above water: in the last case -6.0 enters, 2.0 leaves,
  // -5.01 enters and -5.0 leaves again. A swimmer starts above water, so a first height of 0.0 or
  // -5.0 sends nothing.
  const std::vector<Case> cases = {
      {"exactly on the line is above water", {-5.0, -5.0}, {}, false},
      {"staying above sends nothing", {0.0, 10.0, -4.9}, {}, false},
      {"ten checks under water send one notice", std::vector<double>(10, -8.0), {14}, true},
      {"down, then just above", {-8.0, -8.0, -4.9}, {14, 15}, false},
      {"in and out twice", {-6.0, 2.0, -5.01, -5.0}, {14, 15, 14, 15}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Swimmer swimmer(31);
    for (double y : c.heights) swimmer.collideAt(y);
    EXPECT_EQ(c.notices, swimmer.onOwner);
    EXPECT_EQ(c.underWaterAfter, swimmer.swimming->isUnderWater());
  }
}

TEST(Swimming, OnlyThePlayersNoticesReachTheBus) {
  struct Case {
    unsigned sceneType;
    std::vector<int> onBus;
  };
  // Notices of scene type 2 reach the bus; 200 shows that another owner still hears both of its
  // own.
  for (const Case& c : {Case{2, {14, 15}}, Case{200, {}}}) {
    SCOPED_TRACE(c.sceneType);
    Swimmer swimmer(c.sceneType);
    swimmer.collideAt(-9.0);
    swimmer.collideAt(0.0);
    EXPECT_EQ((std::vector<int>{14, 15}), swimmer.onOwner);
    EXPECT_EQ(c.onBus, swimmer.onBus);
  }
}

TEST(Swimming, ACheckWithoutAnOwnerDoesNothing) {
  Swimmer swimmer(2);
  swimmer.collideAt(-9.0);
  ASSERT_TRUE(swimmer.swimming->isUnderWater());
  std::shared_ptr<SwimmingComponent> orphan = swimmer.swimming;
  swimmer.owner->shutdown();  // drops the owner link
  swimmer.owner.reset();
  // With no owner there is no height to read, so the state has to stay under water and the bus
  // must hold nothing after the first 14.
  orphan->checkHeight(SwimmingComponent::CollisionMessage(nullptr));
  EXPECT_TRUE(orphan->isUnderWater());
  EXPECT_EQ(std::vector<int>{14}, swimmer.onBus);
}

}  // namespace
