#pragma once
// The plant tests: the producers' fixture with the plant kinds installed
// (and those of fixtures built on it), a player in the game state and the point it aims at, and the
// real Physics container on a "World" worker, which frees the bodies of
// grown saplings as the game does.
#include <memory>
#include <optional>

#include "framework/Worker.h"
#include "game/physics/Physics.h"

#include "framework/Gamestate.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/plants/PlantKinds.h"
#include "game/items/plants/PlantingAim.h"
#include "game/saving/EntityKinds.h"
#include "tests/items/production/ProductionTestSupport.h"

namespace plantstest {

using framework::Vector4d;

class PlantsFixture : public productiontest::ProductionFixture {
 protected:
  void beforeStart() override {
    kinds.emplace(makeKinds());
    productiontest::ProductionFixture::beforeStart();
    player = makeEntity(kPlayerAt);
    grelk::Gamestate::get().setPlayer(player);
    ground = makeEntity(Vector4d(0.0, 0.0, 0.0, 0.0));
    ground->setSceneType(grelk::GRID);
  }
  void SetUp() override {
    productiontest::ProductionFixture::SetUp();
    world->start();
    physics = std::make_shared<grelk::Physics>(world, nullptr, processing);
    ASSERT_TRUE(physics->runInit());
  }
  // After the processing has stopped: the bodies unregister on the physics
  // thread first.
  void dropHandles() override {
    if (physics) {
      ASSERT_TRUE(world->invokeAndWait([] {}));
      physics->runStop();
      physics->runDestroy();
      physics.reset();
    }
    world->stopAndJoin();
    grelk::setPlantingAimSource(nullptr);
    grelk::Gamestate::get().setPlayer(nullptr);
    kinds.reset();
    player.reset();
    ground.reset();
    productiontest::ProductionFixture::dropHandles();
  }

  // The kinds the fixture installs; fixtures built on it add theirs.
  virtual std::shared_ptr<const grelk::EntityKinds> makeKinds() const {
    return grelk::makeEntityKinds({&grelk::registerPlantKinds});
  }

  // The player aims at this entity and point from now on.
  void aimAt(const std::shared_ptr<framework::Entity>& entity, const Vector4d& point) {
    grelk::setPlantingAimSource([entity, point](const framework::Entity&) {
      return grelk::PlantingAim{entity, point};
    });
  }

  const Vector4d kPlayerAt{10.0, 4.0, 10.0, 0.0};
  std::optional<grelk::InstalledEntityKinds> kinds;
  std::shared_ptr<framework::Entity> player;
  std::shared_ptr<framework::Entity> ground;
  std::shared_ptr<framework::Worker> world = std::make_shared<framework::Worker>("World");
  std::shared_ptr<grelk::Physics> physics;
};

}  // namespace plantstest
