#pragma once
// A started Processing with the game's kinds, numbered islands that announce
// spawn positions as the game's do (message 212), a ground search that the
// test answers when it likes, from a thread of its own, and counts of live
// entities by scene type.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "game/app/GameContent.h"
#include "game/missions/BaseMission.h"
#include "game/missions/MissionLinks.h"
#include "game/world/Island.h"
#include "game/world/IslandLinks.h"
#include "support/ProcessingFixture.h"
#include "support/WaitFor.h"

namespace missiontest {

using framework::Vector4d;
using EntityPtr = std::shared_ptr<framework::Entity>;

// Island n starts at chunk column n: its number is its column.
class NumberedIslandLinks : public grelk::IslandLinks {
 public:
  std::int32_t numberForColumn(std::int32_t column) const override { return column; }
  void requestSpawnPosition(const std::shared_ptr<framework::Entity>&, double, const SpawnReply&) override {}
  bool findTopSurface(const Vector4d&, Vector4d&) override { return false; }
  std::shared_ptr<framework::Entity> getPlayer() const override { return nullptr; }
  std::shared_ptr<framework::component::Component> makeSoundComponent() override { return nullptr; }
};

// Ground searches held until the test answers them, each on a thread of
// its own as the chunk loader would (the answer: the point asked, or none).
class HeldGround {
 public:
  void ask(const Vector4d& point, grelk::MissionLinks::GroundReply reply) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Asked.push_back({point, std::move(reply)});
  }
  std::size_t waiting() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Asked.size();
  }
  std::size_t answerAll(bool found = true) {
    std::vector<Asked> asked;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      asked.swap(m_Asked);
    }
    std::thread loader([&asked, found] {
      for (const Asked& a : asked) a.reply(found ? a.point : Vector4d());
    });
    loader.join();
    return asked.size();
  }

 private:
  struct Asked {
    Vector4d point;
    grelk::MissionLinks::GroundReply reply;
  };
  mutable std::mutex m_Lock;
  std::vector<Asked> m_Asked;
};

class MissionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    content = std::make_unique<grelk::GameContent>();
    processing = testsupport::makeProcessing();
    links.findGround = [this](const Vector4d& point, grelk::MissionLinks::GroundReply reply) {
      ground.ask(point, std::move(reply));
    };
  }
  void TearDown() override {
    processing->stop();
    EXPECT_TRUE(testsupport::endStoppedProcessing(processing));
    content.reset();
  }

  // An island of that number in the processing, without spawn positions.
  std::shared_ptr<grelk::Island> addIsland(int number) {
    auto island = std::make_shared<grelk::Island>(Vector4d(8.0 * number + 8.0, 0.0, 0.0, 0.0), 16, processing, false,
                                                  islandLinks);
    processing->addEntityWithCallback(island, framework::Processing::AddedCallback(), true);
    EXPECT_EQ(island->getIslandNumber(), number);
    return island;
  }
  void addMission(const std::shared_ptr<grelk::BaseMission>& mission) {
    processing->addEntityWithCallback(mission, framework::Processing::AddedCallback(), true);
  }
  // Everything posted to "ProcessingWorker" so far has run, and what it
  // added in turn: a handler adds an entity (queued, in at the next frame),
  // whose added call adds more. Each round runs what is queued, then a
  // frame.
  void settle() {
    for (int round = 0; round < 4; ++round) {
      ASSERT_TRUE(processing->getWorker()->invokeAndWait([] {}));
      processing->requestFrame();
    }
    ASSERT_TRUE(processing->getWorker()->invokeAndWait([] {}));
  }
  std::vector<EntityPtr> live(unsigned sceneType) {
    std::vector<EntityPtr> found;
    for (const EntityPtr& e : processing->getEntityList()) {
      if (e->getSceneType() == sceneType) found.push_back(e);
    }
    return found;
  }
  std::size_t count(unsigned sceneType) { return live(sceneType).size(); }

  std::unique_ptr<grelk::GameContent> content;
  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<NumberedIslandLinks> islandLinks = std::make_shared<NumberedIslandLinks>();
  HeldGround ground;
  grelk::MissionLinks links;
};

}  // namespace missiontest
