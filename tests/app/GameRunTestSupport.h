#pragma once
// A game start in the World parts of a headless World (WorldTestSupport.h),
// with a small loaded region (the 27 chunks around the player), and the
// steps of ending a run as the program does so that the next run starts
// from the files alone.
#include <chrono>
#include <list>
#include <memory>
#include <vector>

#include "app/WorldTestSupport.h"
#include "framework/Entity.h"
#include "game/app/GameStart.h"
#include "game/app/GameStartStandIns.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"

namespace worldtest {

// A game without missions, for tests of what the player and the test put
// into a world: the missions' own scenery and creatures would land among it.
class NoWorldMissions : public grelk::GameMissions {
 public:
  std::list<EntityPtr> createMissions(const ProcessingPtr&, const grelk::MissionLinks&) override { return {}; }
  bool isMission(const framework::Entity&) const override { return false; }
};

class GameRunFixture : public WorldFixture {
 protected:
  void TearDown() override {
    WorldFixture::TearDown();
    start.reset();
  }

  // A fresh game start over the players (stand-ins when null) and the
  // missions (the game's own when null).
  void prepareStart(std::shared_ptr<grelk::GamePlayers> players = nullptr,
                    std::shared_ptr<grelk::GameMissions> missions = nullptr) {
    start = std::make_shared<grelk::GameStart>(std::move(players), std::move(missions));
    start->setGridHook([](grelk::Grid& grid) {
      grid.getChunkHelper()->overrideLoadingExtent(grelk::LoadingExtent{2, 1, 1});
    });
    start->installInto(parts);
  }

  // Ends this run as the program would (stop, destroy, game state gone),
  // so that a second World can start. The next start needs prepareStart.
  void endRun() {
    stopWorld();
    world.reset();
    grelk::Gamestate::shutdown();
    started = stopped = false;
    options.reset();
  }

  bool waitForStarts(int n) {
    return waitFor([&] { return start->getCompletedStarts() >= n; });
  }

  std::vector<std::shared_ptr<framework::Entity>> entitiesOfType(unsigned type) {
    std::vector<std::shared_ptr<framework::Entity>> found;
    for (const auto& e : bus()->getEntityList()) {
      if (e->getSceneType() == type) found.push_back(e);
    }
    return found;
  }

  // Those of the type within reach of the place, measured across the
  // ground: the game's missions put more of several kinds around the start
  // (a storehouse, palms, wood logs, trees), so a test finds its own by
  // where it put them.
  std::vector<std::shared_ptr<framework::Entity>> entitiesOfTypeNear(unsigned type, const framework::Vector4d& place,
                                                                     double reach = 0.5) {
    std::vector<std::shared_ptr<framework::Entity>> found;
    for (const auto& e : entitiesOfType(type)) {
      const framework::Vector4d p = e->getPosition();
      const double dx = p.x - place.x, dz = p.z - place.z;
      if (dx * dx + dz * dz <= reach * reach) found.push_back(e);
    }
    return found;
  }

  std::shared_ptr<grelk::GameStart> start;
};

}  // namespace worldtest
