// The bird's senses: the flier detection that pauses after a collision until
// the player flies again, and the water check that asks for the ground
// ahead without waiting for the chunk worker.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "creatures/bird/BirdTestSupport.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "game/creatures/bird/DetectFlyingObjectComponent.h"
#include "game/creatures/bird/NoWaterContactComponent.h"
#include "game/items/placing/SpawnFactory.h"

namespace bird_test {

using namespace framework::messages;
using grelk::DetectFlyingObjectComponent;
using grelk::NoWaterContactComponent;

// Puts the bird 3 above the player with a detection radius of 10, so the player is detected from
// the start and only the pause or a move can stop it.
class FlierDetectionTest : public BirdFixture {
 protected:
  void SetUp() override {
    BirdFixture::SetUp();
    bird = makeEntity(Vector4d(5.0, 23.0, 0.0, 0.0));  // 3 from the player
    detect = std::make_shared<DetectFlyingObjectComponent>(bird, player, 10.0);
    bird->addComponent(detect);
    addEntity(bird);
    log.watch<DetectedMessage>(bird, "bird");
  }
  void dropBirdHandles() override {
    detect.reset();
    bird.reset();
  }

  std::shared_ptr<framework::Entity> bird;
  std::shared_ptr<DetectFlyingObjectComponent> detect;
};

// Each step builds on the state the previous one left, so their order matters. A collision pauses
// detection only while it is armed, and uses that up. Flying ends the pause without arming;
// landing arms again only when there is no pause. That is why the first landing changes nothing
// and the second one arms.
TEST_F(FlierDetectionTest, ACollisionPausesItUntilThePlayerFliesAgain) {
  struct Step {
    const char* what;
    std::function<void()> act;
    bool detected;
    bool paused;
    bool armed;
  };
  auto collide = [this] { sendFromWorld(bird, AiCollisionMessage(player)); };
  // The player's flying notices come from its own frame or key handling,
  // here from the test's thread.
  auto fly = [this](bool flying) {
    // Sent to the player, not the bird: the component has to be listening to the entity it watches
    // for.
    player->getDispatcher().send(FlyUsingFuelMessage(flying));
    drain();
  };
  // The last step puts the player at height 33, exactly 10 from the bird at 23, so the radius
  // itself already counts as outside.
  const std::vector<Step> steps = {
      {"on the ground within the radius", [] {}, true, false, true},
      {"a collision while armed", collide, false, true, false},
      {"landing keeps the pause", [&] { fly(false); }, false, true, false},
      {"flying again", [&] { fly(true); }, true, false, false},
      {"a collision while flying", collide, true, false, false},
      {"landed again", [&] { fly(false); }, true, false, true},
      {"out of the radius", [this] { place(player, Vector4d(5.0, 33.0, 0.0, 0.0)); }, false, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    // Cleared after the step has acted, so just the one frame that follows is counted.
    log.clear();
    frame();
    EXPECT_EQ(log.count<DetectedMessage>("bird"), step.detected ? 1u : 0u);
    EXPECT_EQ(askWorker([this] { return detect->isPaused(); }), step.paused);
    EXPECT_EQ(askWorker([this] { return detect->isArmed(); }), step.armed);
  }
  place(player, Vector4d(5.0, 20.0, 0.0, 0.0));
  frame();
  ASSERT_FALSE(log.of<DetectedMessage>("bird").empty());
  EXPECT_EQ(log.of<DetectedMessage>("bird").back().getDetector(), bird);
  EXPECT_EQ(log.of<DetectedMessage>("bird").back().getDetected(), player);
}

// The ground answers of a test: questions are kept until the test answers
// them, from its own thread, as the chunk worker would from its.
class HeldGround {
 public:
  // The returned function holds a plain pointer to this object, so the object has to outlive any
  // component that may still ask through it.
  NoWaterContactComponent::GroundLookup lookup() {
    return [this](const Vector4d& probe, const NoWaterContactComponent::GroundAnswer& answer) {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_Probes.push_back(probe);
      m_Answers.push_back(answer);
    };
  }
  std::vector<Vector4d> probes() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Probes;
  }
  // Answers the oldest question still open; false when none is.
  bool answer(const Vector4d& surface) {
    // The answer is copied out and called after the lock is released. Called under it, a handler
    // that asked again at once would lock the same non-recursive mutex twice.
    NoWaterContactComponent::GroundAnswer next;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      if (m_Answers.empty()) return false;
      next = m_Answers.front();
      m_Answers.erase(m_Answers.begin());
    }
    next(surface);
    return true;
  }

 private:
  mutable std::mutex m_Lock;
  // Keeps every question asked, including those answered, whereas m_Answers shrinks with each
  // answer.
  std::vector<Vector4d> m_Probes;
  std::vector<NoWaterContactComponent::GroundAnswer> m_Answers;
};

class WaterCheckTest : public BirdFixture {
 protected:
  // Called by the tests rather than from SetUp(), because the lookup has to be handed to the
  // constructor. The 1.5 is the height offset that the probe lies below the bird.
  void make(NoWaterContactComponent::GroundLookup lookup) {
    bird = makeEntity(Vector4d(1.0, 2.0, 3.0, 0.0));
    check = std::make_shared<NoWaterContactComponent>(bird, 1.5, std::move(lookup));
    bird->addComponent(check);
    addEntity(bird);
    log.watch<AddRotateMessage>(bird, "bird");
  }
  void dropBirdHandles() override {
    check.reset();
    bird.reset();
  }
  // Sent from the worker with a ray length of 4; the tests count on the question having been asked
  // when this returns.
  void askRay() {
    onWorker([this] { bird->getDispatcher().send(DoRaycastMessage(Vector4d(1.0, 2.0, 3.0, 0.0), 4.0, 0)); });
  }

  HeldGround ground;
  std::shared_ptr<framework::Entity> bird;
  std::shared_ptr<NoWaterContactComponent> check;
};

// The probe lies twice the ray length ahead: from (1, 2, 3) facing +x that is x = 1 + 8 = 9, and y
// = 2 - 1.5 = 0.5. After the turn to -z it is z = 3 - 8 = -5 with x back at 1.
TEST_F(WaterCheckTest, LooksAheadAlongItsFacingBelowItsHeightOffset) {
  make(ground.lookup());
  askRay();
  sendFromWorld(bird, OrientationMessage(1.0, Vector4d(0.0, 90.0, 0.0, 0.0)));  // facing (0, 0, -1)
  // The first question must be closed before the second request, which would otherwise ask
  // nothing.
  ASSERT_TRUE(ground.answer(Vector4d()));
  askRay();
  ASSERT_EQ(ground.probes().size(), 2u);
  components_test::expectVector(Vector4d(9.0, 0.5, 3.0, 0.0), ground.probes()[0]);
  components_test::expectVector(Vector4d(1.0, 0.5, -5.0, 0.0), ground.probes()[1]);
}

// The limit of -5 is inclusive: -5.0 turns the bird and -4.999 does not.
TEST_F(WaterCheckTest, TurnsAwayFromGroundAtOrBelowTheWaterLevel) {
  struct Case {
    const char* what;
    Vector4d surface;
    bool turns;
  };
  const Case cases[] = {
      {"ground exactly at -5", Vector4d(9.0, -5.0, 3.0, 0.0), true},
      {"deep below", Vector4d(9.0, -20.0, 3.0, 0.0), true},
      {"just above the water", Vector4d(9.0, -4.999, 3.0, 0.0), false},
      {"dry land", Vector4d(9.0, 4.0, 3.0, 0.0), false},
      {"no ground found", Vector4d(), false},
  };
  make(ground.lookup());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    askRay();
    // The handler has returned and the frames go on while the ground is
    // still being looked for; a second request meanwhile asks nothing.
    frame();
    const std::size_t asked = ground.probes().size();
    askRay();
    EXPECT_EQ(ground.probes().size(), asked);
    EXPECT_TRUE(check->isAsking());
    ASSERT_TRUE(ground.answer(c.surface));
    EXPECT_FALSE(check->isAsking());
    // Finds nothing open, which shows that the second request left no question behind.
    EXPECT_FALSE(ground.answer(c.surface));
    // Counted without a drain, so the turn has to be sent within the answer call itself, on the
    // thread that answers.
    ASSERT_EQ(log.count<AddRotateMessage>("bird"), c.turns ? 1u : 0u);
    if (c.turns) {
      const AddRotateMessage turn = log.of<AddRotateMessage>("bird")[0];
      EXPECT_EQ(turn.getX(), 0.0);
      // This is pi / 3, and the turn is about y alone.
      EXPECT_DOUBLE_EQ(turn.getY(), 1.0471975511965976);
      EXPECT_EQ(turn.getZ(), 0.0);
    }
  }
}

// The kept answer outlives the bird and its component, so calling it must cope with both being
// gone and send no turn.
TEST_F(WaterCheckTest, AnAnswerAfterTheBirdHasGoneFindsNobody) {
  make(ground.lookup());
  askRay();
  processing->removeEntity(bird);
  frame();
  dropBirdHandles();
  ASSERT_TRUE(ground.answer(Vector4d(0.0, -10.0, 0.0, 0.0)));
  EXPECT_EQ(log.count<AddRotateMessage>("bird"), 0u);
}

// Without a world the spawn factory answers "no ground" at once: nothing
// turns, and no question is left open.
TEST_F(WaterCheckTest, ByDefaultItAsksTheRunningWorldsChunkLoader) {
  grelk::setSpawnFactoryWorld(nullptr);
  bird = makeEntity(Vector4d(1.0, 2.0, 3.0, 0.0));
  // Without a third argument the component uses its own default lookup, here with no world behind
  // it.
  check = std::make_shared<NoWaterContactComponent>(bird, 1.5);
  bird->addComponent(check);
  addEntity(bird);
  log.watch<AddRotateMessage>(bird, "bird");
  askRay();
  // The answer arrives before the lookup returns, so the open-question mark must not be set after
  // that call, or it would stay set and block later requests.
  EXPECT_FALSE(check->isAsking());
  askRay();
  frame();
  EXPECT_FALSE(check->isAsking());
  EXPECT_EQ(log.count<AddRotateMessage>("bird"), 0u);
}

}  // namespace bird_test
