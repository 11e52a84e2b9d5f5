// Ray casts against a real world: the reply callback, the selection notice
// and the result message by the kinds of requester and target, the group-0
// bodies rays pass through, misses, and requests while paused.
#include <gtest/gtest.h>

#include <mutex>

#include "PhysicsTestSupport.h"
#include "framework/Gamestate.h"

namespace {

using namespace physics_test;
using framework::messages::RaycastDataMessage;
using framework::messages::RaycastResultMessage;

class RaycastTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    target = addEntity(Vector4d(0, -0.5, 0, 0), 1, ground());
    // A water surface above the ground: group 0, invisible to rays.
    auto* water = new btTriangleMesh(true, false);
    water->addTriangle(btVector3(-20, 2, -20), btVector3(20, 2, -20), btVector3(0, 2, 20));
    water->addTriangle(btVector3(-20, 2, 20), btVector3(20, 2, 20), btVector3(0, 2, -20));
    addEntity(Vector4d(0, 0, 0, 0), 17, createTriangleMeshPhysics(Vector4d(0, 0, 0, 0), 0.0, water));
    requester = addEntity(Vector4d(0, 10, 0, 0), 2, nullptr);
  }
  void TearDown() override {
    requester->clearRecords();  // the results name the requester itself
    requester.reset();
    target.reset();
    PhysicsFixture::TearDown();
  }

  // Casts from (0, 5, 0) to to; returns the replies the callback got.
  std::vector<RaycastResultMessage> cast(const Vector4d& to, const std::shared_ptr<framework::Entity>& from) {
    std::vector<RaycastResultMessage> replies;
    std::mutex lock;
    RaycastDataMessage::Reply reply([&](const RaycastResultMessage& result) {
      std::lock_guard<std::mutex> guard(lock);
      replies.push_back(result);
    });
    RaycastDataMessage request(Vector4d(0, 5, 0, 0), to, from, reply);
    processing->send(request);
    drainWorld();
    std::lock_guard<std::mutex> guard(lock);
    return replies;
  }

  std::shared_ptr<RecordingEntity> target, requester;
};

TEST_F(RaycastTest, AHitAnswersThroughTheCallbackWithThePointAndTheRequester) {
  const auto replies = cast(Vector4d(0, -5, 0, 0), requester);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_TRUE(replies[0].isHit());
  // The water at y = 2 is passed; the ground's top face at y = 0 is hit.
  EXPECT_NEAR(replies[0].getPoint().y, 0.0, 1e-4);
  EXPECT_NEAR(replies[0].getPoint().x, 0.0, 1e-4);
  EXPECT_EQ(replies[0].getEntity(), requester);
}

TEST_F(RaycastTest, NoticesToTheRequesterDependOnBothKinds) {
  struct Case {
    unsigned requesterType, targetType;
    bool selected, result;
  };
  const Case cases[] = {
      {2, 1, true, true},     // the player aims at the terrain: solid, not silent
      {2, 5, true, false},    // solid and silent: selected, no result message
      {2, 200, false, true},  // neither solid nor silent
      {200, 4, false, true},  // a creature never selects
      {200, 22, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.requesterType) + " aims at " + std::to_string(c.targetType));
    requester->setSceneType(c.requesterType);
    target->setSceneType(c.targetType);
    requester->clearRecords();
    const auto replies = cast(Vector4d(0, -5, 0, 0), requester);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(replies[0].isHit());
    const auto selections = requester->read(requester->selections);
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].flag, c.selected);
    EXPECT_EQ(selections[0].entity, c.selected ? std::shared_ptr<framework::Entity>(target) : nullptr);
    const auto results = requester->read(requester->rayResults);
    ASSERT_EQ(results.size(), c.result ? 1u : 0u);
    if (c.result) {
      EXPECT_TRUE(results[0].isHit());
      EXPECT_NEAR(results[0].getPoint().y, 0.0, 1e-4);
    }
  }
}

TEST_F(RaycastTest, AMissTellsAStartedRequesterAndOnlyCallsBackAnUnstartedOne) {
  auto replies = cast(Vector4d(0, 50, 0, 0), requester);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_FALSE(replies[0].isHit());
  auto selections = requester->read(requester->selections);
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_FALSE(selections[0].flag);
  auto results = requester->read(requester->rayResults);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].isHit());

  auto loose = std::make_shared<RecordingEntity>(Vector4d(), processing, 2);  // never added: not started
  replies = cast(Vector4d(0, 50, 0, 0), loose);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_FALSE(replies[0].isHit());
  EXPECT_TRUE(loose->read(loose->selections).empty());
  EXPECT_TRUE(loose->read(loose->rayResults).empty());
}

TEST_F(RaycastTest, RequestsWhilePausedAreDroppedWithoutAnyAnswer) {
  grelk::Gamestate::get().setPaused(true);
  const auto replies = cast(Vector4d(0, -5, 0, 0), requester);
  grelk::Gamestate::get().setPaused(false);
  EXPECT_TRUE(replies.empty());
  EXPECT_TRUE(requester->read(requester->selections).empty());
  EXPECT_TRUE(requester->read(requester->rayResults).empty());
}

TEST_F(RaycastTest, RequestsSentOnThePhysicsThreadAreAnsweredInOrderWithinTheirSends) {
  std::vector<double> answered;
  onWorld([&] {
    for (double depth : {-5.0, 50.0, -6.0}) {
      RaycastDataMessage::Reply reply(
          [&answered](const RaycastResultMessage& result) { answered.push_back(result.getPoint().y); });
      processing->send(RaycastDataMessage(Vector4d(0, 5, 0, 0), Vector4d(0, depth, 0, 0), requester, reply));
      EXPECT_EQ(answered.size(), depth == -5.0 ? 1u : depth == 50.0 ? 2u : 3u);
    }
  });
  ASSERT_EQ(answered.size(), 3u);
  EXPECT_NEAR(answered[0], 0.0, 1e-4);
  EXPECT_NEAR(answered[1], 50.0, 1e-4);  // a miss reports the end of the ray
  EXPECT_NEAR(answered[2], 0.0, 1e-4);
}

// A body asks for a ray ahead of itself (116); the result carries the kind.
TEST_F(RaycastTest, ABodyCastsAlongItsFacingAndItsEntityGetsTheResultWithTheKind) {
  auto wall = addEntity(Vector4d(0, 5, 6, 0), 4,
                        createBoxPhysics(Vector4d(0, 5, 6, 0), Vector4d(4, 4, 1, 0), 0.0, 1, 1));
  PhysicsPtr body = createBoxPhysics(Vector4d(0, 5, 0, 0), Vector4d(1, 1, 1, 0), 0.0, 1, 1);
  auto looker = addEntity(Vector4d(0, 5, 0, 0), 200, body);
  looker->sendMessage(framework::messages::DoRaycastMessage(Vector4d(0, 5, 0, 0), 10.0, 7));
  drainWorld();
  const auto results = looker->read(looker->rayResults);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].isHit());
  EXPECT_EQ(results[0].getKind(), 7);
  EXPECT_NEAR(results[0].getPoint().z, 5.5, 1e-3);  // the wall's near face
  EXPECT_EQ(results[0].getEntity(), looker);
  looker->clearRecords();
  (void)wall;
}

}  // namespace
