#pragma once
// The walking robot tests: the weapons scene (real physics world, real
// Processing, null-driver Graphics, the program clock stood still) with
// every kind of the game installed, a plain player the creatures hunt
// (creatureQuarry), and helpers that bring robots and real bomb-gather
// stations up.
#include <memory>
#include <optional>
#include <vector>

#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "game/app/GameContent.h"
#include "game/creatures/robots/BehaviorRobotMovingComponent.h"
#include "game/creatures/robots/MakeDirtBombsComponent.h"
#include "game/creatures/robots/RobotMoving.h"
#include "game/creatures/robots/RobotState.h"
#include "game/entities/SceneType.h"
#include "game/items/CreatureQuarry.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/weapons/bombs/DirtBomb.h"
#include "game/weapons/stations/BombGather.h"
#include "game/weapons/stations/Protection.h"
#include "weapons/WeaponsTestSupport.h"

namespace robots_test {

using components_test::expectVector;
using framework::Vector4d;
namespace fm = framework::messages;

class RobotScene : public weapons_test::WeaponsScene {
 protected:
  // Far beyond the detectors' 20 units, unless a test brings it near.
  static constexpr double kPlayerFar = 500.0;

  void SetUp() override {
    WeaponsScene::SetUp();
    content.emplace();
    player = makeEntity(Vector4d(kPlayerFar, 0.0, 0.0, 0.0));
    player->setSceneType(grelk::PLAYER);
    addEntity(player);
    std::weak_ptr<framework::Entity> hunted = player;
    quarryBefore = grelk::setCreatureQuarry([hunted] { return hunted.lock(); });
  }
  void dropBodyHandles() override {
    grelk::setCreatureQuarry(quarryBefore);
    player.reset();
    content.reset();
    WeaponsScene::dropBodyHandles();
  }

  // A robot in the world and started; `state` as a saved record gives it.
  std::shared_ptr<grelk::RobotMoving> addRobot(const Vector4d& at, std::optional<std::int32_t> state = std::nullopt,
                                              double size = 1.0) {
    auto robot = std::make_shared<grelk::RobotMoving>(at, size);
    if (state) {
      auto map = std::make_shared<framework::data::DataMap>();
      map->setKey("Robot", "RobotMovingState", *state);
      robot->load("Robot", map);
    }
    robot->setProcessing(processing);
    bringUp(robot);
    return robot;
  }
  std::shared_ptr<grelk::BombGather> addStation(const Vector4d& at) {
    auto station = std::dynamic_pointer_cast<grelk::BombGather>(grelk::createBombGather(at));
    station->setProcessing(processing);
    bringUp(station);
    return station;
  }
  std::shared_ptr<grelk::InventoryEntity> addItem(grelk::InventoryItemType type, const Vector4d& at) {
    auto item = std::dynamic_pointer_cast<grelk::InventoryEntity>(
        grelk::InventoryFactory::createRegisteredItemEntity(type, 0.0, at));
    EXPECT_TRUE(item) << "item " << type;
    if (!item) return nullptr;
    bringUp(item);
    return item;
  }

  static std::shared_ptr<grelk::BehaviorRobotMovingComponent> behaviourOf(const grelk::RobotMoving& robot) {
    return robot.getComponent<grelk::BehaviorRobotMovingComponent>();
  }
  // Bomb makers on the robot's list (and joining it at the next frame).
  std::size_t bombMakersOn(const grelk::RobotMoving& robot) {
    return componentsOf<grelk::MakeDirtBombsComponent>(robot);
  }
  std::vector<std::shared_ptr<grelk::InventoryEntity>> itemsOf(grelk::InventoryItemType type) const {
    std::vector<std::shared_ptr<grelk::InventoryEntity>> out;
    for (const auto& item : entitiesOf<grelk::InventoryEntity>())
      if (item->getItemType() == type) out.push_back(item);
    return out;
  }
  std::vector<std::shared_ptr<grelk::BombInventory>> bombs() const { return entitiesOf<grelk::BombInventory>(); }
  std::vector<std::shared_ptr<grelk::Protection>> protections() const { return entitiesOf<grelk::Protection>(); }

  // A few frames on the standing clock: what they queue (entities added and
  // removed, components joining and leaving) has happened.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      frame();
      scene.drain();
      drainWorld();
    }
  }

  std::optional<grelk::GameContent> content;
  std::shared_ptr<framework::Entity> player;
  grelk::CreatureQuarry quarryBefore;
};

}  // namespace robots_test
