// What blows up among the plants (a fuel barrel, a blue corn) asks the
// items' blast request for its blast once, with its radius and look, however
// many health reports reach it; what does not blow up asks for nothing; and
// with no maker plugged in it still leaves the world.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/messages/catalogue/HealthMessages.h"
#include "game/items/BlastRequest.h"
#include "game/items/InventoryFactory.h"
#include "game/items/plants/Corn.h"
#include "tests/items/plants/PlantsTestSupport.h"

namespace blast_request_test {

using namespace grelk;
using framework::Vector4d;

struct Blast {
  unsigned sourceType;
  double radius;
  ExplosionTypePtr type;
};

class BlastRequests : public plantstest::PlantsFixture {
 protected:
  void SetUp() override {
    plantstest::PlantsFixture::SetUp();
    m_Before = setBlastMaker(nullptr);
  }
  void TearDown() override {
    setBlastMaker(m_Before);
    plantstest::PlantsFixture::TearDown();
  }

  // The maker records what it is asked for, on whichever thread asks.
  void recordBlasts() {
    setBlastMaker([this](const framework::Entity& source, double radius, const ExplosionTypePtr& type) {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_Blasts.push_back({source.getSceneType(), radius, type});
    });
  }
  std::vector<Blast> blasts() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Blasts;
  }
  void forgetBlasts() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Blasts.clear();
  }

  std::shared_ptr<framework::Entity> item(InventoryItemType type) {
    return InventoryFactory::createRegisteredItemEntity(type, 0.0, kAt);
  }
  std::shared_ptr<framework::Entity> corn(double size, int kind) {
    return std::make_shared<Corn>(kAt, processing, 12.0, Vector4d(0.0, 1.0, 0.0, 0.0), nullptr, size, kind);
  }

  const Vector4d kAt{3.0, 20.0, 1.0, 0.0};

 private:
  BlastMaker m_Before;
  std::mutex m_Lock;
  std::vector<Blast> m_Blasts;
};

TEST_F(BlastRequests, WhatBlowsUpAsksForItsBlastOnceAndLeaves) {
  struct Case {
    std::string what;
    std::function<std::shared_ptr<framework::Entity>()> make;
    bool blows;
    double radius;
    std::function<ExplosionTypePtr()> look;
    bool leaves;
  };
  const Case cases[] = {
      {"fuel barrel", [&] { return item(ITEM_FUEL); }, true, 2.0, explosionTypeExplosionRed, true},
      {"blue corn", [&] { return corn(0.1, BOMB_BLUE); }, true, 1.1, explosionTypeBlueFire, true},
      {"large blue corn", [&] { return corn(0.3, BOMB_BLUE); }, true, 1.3, explosionTypeBlueFire, true},
      {"plain corn", [&] { return corn(0.3, CORN); }, false, 0.0, nullptr, true},
      {"banana", [&] { return item(ITEM_BANANA); }, false, 0.0, nullptr, false},
  };
  recordBlasts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::shared_ptr<framework::Entity> entity = c.make();
    ASSERT_NE(entity, nullptr);
    addEntityAndWaitUntilStarted(entity);
    const unsigned sceneType = entity->getSceneType();
    // Its own blast reaches it again before its removal is done.
    entity->sendMessage(framework::messages::HealthReportMessage(4.0, 5.0));
    entity->sendMessage(framework::messages::HealthReportMessage(3.0, 5.0));
    frame();
    EXPECT_EQ(listed(entity), !c.leaves);
    const std::vector<Blast> asked = blasts();
    if (!c.blows) {
      EXPECT_TRUE(asked.empty()) << asked.size() << " blasts asked for";
    } else {
      ASSERT_EQ(asked.size(), 1u) << "one blast, however many reports";
      EXPECT_EQ(asked.front().sourceType, sceneType) << "the blast is the item's own";
      EXPECT_DOUBLE_EQ(asked.front().radius, c.radius);
      EXPECT_EQ(asked.front().type, c.look()) << "the look it blows up in";
    }
    forgetBlasts();
    processing->removeAllEntities();
    drain();
  }
}

TEST_F(BlastRequests, WithNoMakerPluggedInAFuelBarrelStillLeaves) {
  const auto barrel = item(ITEM_FUEL);
  addEntityAndWaitUntilStarted(barrel);
  barrel->sendMessage(framework::messages::HealthReportMessage(4.0, 5.0));
  frame();
  EXPECT_FALSE(listed(barrel));
  EXPECT_FALSE(requestBlast(*barrel, 2.0, explosionTypeExplosionRed())) << "no maker: nothing was asked";
}

}  // namespace blast_request_test
