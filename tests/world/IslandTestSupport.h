#pragma once
// Links, a started Processing and small helpers for the island tests.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "game/world/Island.h"
#include "game/world/IslandLinks.h"
#include "game/world/IslandManager.h"
#include "tests/support/ProcessingFixture.h"

namespace worldtest {

using framework::ChunkIndex;
using framework::Vector4d;

// Everything an island asks of the game, recorded and answered by the test.
class FakeIslandLinks : public grelk::IslandLinks {
 public:
  struct SpawnRequest {
    std::shared_ptr<framework::Entity> area;
    double size = 0.0;
    SpawnReply reply;
  };

  std::int32_t numberForColumn(std::int32_t column) const override {
    const auto found = numbers.find(column);
    return found == numbers.end() ? 0 : found->second;
  }
  void requestSpawnPosition(const std::shared_ptr<framework::Entity>& area, double size,
                            const SpawnReply& reply) override {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Requests.push_back(SpawnRequest{area, size, reply});
  }
  bool findTopSurface(const Vector4d& position, Vector4d& out) override {
    surfaceAskedAt = position;
    out = surface;
    return hasSurface;
  }
  std::shared_ptr<framework::Entity> getPlayer() const override { return player; }
  std::shared_ptr<framework::component::Component> makeSoundComponent() override {
    ++soundComponentsMade;
    return soundComponentMaker ? soundComponentMaker() : nullptr;
  }

  std::vector<SpawnRequest> takeRequests() {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<SpawnRequest> taken;
    taken.swap(m_Requests);
    return taken;
  }

  grelk::IslandNumberTable numbers = grelk::IslandManager::buildIslandTable();
  bool hasSurface = false;
  Vector4d surface;
  Vector4d surfaceAskedAt;
  std::shared_ptr<framework::Entity> player;
  std::atomic<int> soundComponentsMade{0};
  // Set before any island is made (islands ask on joining the world).
  std::function<std::shared_ptr<framework::component::Component>()> soundComponentMaker;

 private:
  std::mutex m_Lock;
  std::vector<SpawnRequest> m_Requests;
};

// A started Processing that tears down as the game does: every entity it
// holds is shut down before it goes.
class IslandFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    processing = testsupport::makeProcessing();
  }
  void TearDown() override { testsupport::endProcessing(processing); }

  // One frame: queued additions join (and initialise), queued removals end.
  void frame() {
    processing->requestFrame();
    ASSERT_TRUE(processing->getWorker()->invokeAndWait([] {}));
  }
  int islandsInProcessing() { return processing->countEntitiesOfType(grelk::Island::kSceneType); }

  // An island with fixed shape parameters, its number given by the links.
  std::shared_ptr<grelk::Island> makeIsland(const Vector4d& middle, int size, bool random = false) {
    auto island = std::make_shared<grelk::Island>(middle, size, processing, random, links);
    island->setRandomOctaves(1.5);
    island->setPersistence(30.0);
    island->setScale(0.03);
    return island;
  }

  std::shared_ptr<FakeIslandLinks> links = std::make_shared<FakeIslandLinks>();
  std::shared_ptr<framework::Processing> processing;
};

}  // namespace worldtest
