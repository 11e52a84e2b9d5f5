#pragma once
// The station tests: the weapons scene (real physics world, Processing and
// null-driver Graphics, the program clock stood still) with the station's
// kind installed, and a plain entity standing in for a walking
// robot, whose answers (69) the fixture's message log watches ("robot").
#include <memory>
#include <optional>
#include <vector>

#include "framework/PhysicsComponent.h"
#include "framework/components/Health.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/RegisterItems.h"
#include "game/weapons/stations/BombGather.h"
#include "game/weapons/stations/Protection.h"
#include "game/weapons/stations/RegisterStations.h"
#include "weapons/WeaponsTestSupport.h"

namespace stationstest {

using components_test::expectVector;
using framework::Vector4d;
namespace fm = framework::messages;

class StationScene : public weapons_test::WeaponsScene {
 protected:
  void SetUp() override {
    WeaponsScene::SetUp();
    kinds.emplace(grelk::makeEntityKinds({&grelk::registerItemKinds, &grelk::registerStationKinds}));
    robot = makeEntity(Vector4d(5.0, 0.0, 0.0, 0.0));
    addEntity(robot);
    log.watch<fm::BombGatherAnswerMessage>(robot, "robot");
  }
  void dropBodyHandles() override {
    robot.reset();
    kinds.reset();
    WeaponsScene::dropBodyHandles();
  }

  // A station made by the item table's creator for type 20, in the world
  // and started.
  std::shared_ptr<grelk::BombGather> addStation(const Vector4d& at = Vector4d(0.0, 2.0, 0.0, 0.0)) {
    auto station = std::dynamic_pointer_cast<grelk::BombGather>(
        grelk::getItemCreator(grelk::ITEM_BOMB_GATHER)(grelk::ITEM_BOMB_GATHER, 0.0, at));
    EXPECT_NE(nullptr, station) << "the item table makes the real station";
    if (!station) return nullptr;
    station->setProcessing(processing);
    bringUp(station);
    return station;
  }

  // What the robot's request brings back at once: the stations that
  // answered, in order.
  std::vector<std::shared_ptr<framework::Entity>> ask() {
    log.clear();
    processing->send(fm::FindBombGatherMessage(robot));
    std::vector<std::shared_ptr<framework::Entity>> answered;
    for (const auto& answer : log.of<fm::BombGatherAnswerMessage>("robot")) answered.push_back(answer.getEntity());
    log.clear();
    return answered;
  }

  // The station's kind and the plain items', installed while the scene stands.
  std::optional<grelk::InstalledEntityKinds> kinds;

  std::vector<std::shared_ptr<grelk::Protection>> protections() const { return entitiesOf<grelk::Protection>(); }

  // Messages to the station, then a frame that adds or removes what they
  // asked for, with the bodies' joins and leaves done.
  void tell(const std::shared_ptr<framework::Entity>& station, const fm::Message_base& message) {
    station->sendMessage(message);
    settle();
  }
  // An entity added meanwhile joins once the render worker has built its
  // node; bodies join and leave on the physics thread.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      frame();
      scene.drain();
      drainWorld();
    }
  }

  // A station with the protection a hostile robot had it raise.
  std::shared_ptr<grelk::BombGather> addProtectedStation(const Vector4d& at = Vector4d(0.0, 2.0, 0.0, 0.0)) {
    const auto station = addStation(at);
    if (!station) return nullptr;
    tell(station, framework::messages::RaiseProtectionMessage());
    EXPECT_EQ(1u, protections().size()) << "the protection was raised";
    return station;
  }

  std::shared_ptr<framework::Entity> robot;
};

}  // namespace stationstest
