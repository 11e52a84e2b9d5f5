#pragma once
// The weapons scene with the game's content registered (so a catapult comes
// from the item registry's creator and its stones are real stones with
// bodies), a catapult brought up by real frames, and the creatures it may
// see. The program clock stands at kStart until a test moves it.
#include <memory>
#include <optional>
#include <vector>

#include "framework/PhysicsComponent.h"
#include "game/app/GameContent.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryFactory.h"
#include "game/items/plants/Stone.h"
#include "game/weapons/catapult/Catapult.h"
#include "weapons/WeaponsTestSupport.h"

namespace catapult_test {

using framework::Vector4d;

class CatapultScene : public weapons_test::WeaponsScene {
 protected:
  static constexpr unsigned kWalkingRobot = 201;
  const Vector4d kAt{0.0, 50.0, 0.0, 0.0};

  void SetUp() override {
    WeaponsScene::SetUp();
    content.emplace();
  }
  void dropBodyHandles() override {
    catapult.reset();
    WeaponsScene::dropBodyHandles();
    content.reset();
  }

  // A catapult from the registry's creator for its item type, started,
  // with the stones in its inventory.
  std::shared_ptr<grelk::Catapult> bringUpCatapult(std::uint32_t stones, const Vector4d& at) {
    auto made = std::dynamic_pointer_cast<grelk::Catapult>(
        grelk::InventoryFactory::createEntity(grelk::ITEM_CATAPULT, 0.0, at));
    if (!made) return nullptr;
    bringUp(made);
    if (stones > 0) made->getInventory()->getInventoryData()->add(stones, grelk::ITEM_STONE);
    return made;
  }
  std::uint32_t stonesIn(grelk::Catapult& c) {
    return c.getInventory()->getInventoryData()->countOfType(grelk::ITEM_STONE);
  }
  std::shared_ptr<framework::Entity> addCreature(const Vector4d& at, unsigned sceneType = kWalkingRobot) {
    auto creature = makeEntity(at);
    creature->setSceneType(sceneType);
    addEntity(creature);
    entities.push_back(creature);
    return creature;
  }
  // The clock at kStart + seconds, one entity frame, and then everything
  // that frame set going on the processing worker: the area query, its
  // answer (a task of its own) and what the detection did.
  void settleAt(double seconds) {
    frameAtSeconds(seconds);
    drain();
    drain();
    drain();
    drainWorld();
  }
  std::vector<std::shared_ptr<grelk::Stone>> stonesInWorld() const {
    std::vector<std::shared_ptr<grelk::Stone>> out;
    for (const auto& e : processing->getEntityList())
      if (auto s = std::dynamic_pointer_cast<grelk::Stone>(e)) out.push_back(s);
    return out;
  }

  std::shared_ptr<grelk::Catapult> catapult;
  // The game's kinds and makers, put back as they were when it ends.
  std::optional<grelk::GameContent> content;
};

}  // namespace catapult_test
