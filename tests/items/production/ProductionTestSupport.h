#pragma once
// The producer and rest-resources tests: the behaviour components' started
// processing with the program clock stood still, the item registry built,
// and that processing installed as the game state's world, which new items
// join.
#include <memory>
#include <vector>

#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "game/items/InventoryFactory.h"
#include "tests/components/ComponentTestSupport.h"

namespace productiontest {

class ProductionFixture : public components_test::ComponentFixture {
 protected:
  void beforeStart() override {
    grelk::InventoryFactory::registerItemTypes();
    grelk::Gamestate::get().setProcessing(processing);
  }
  void dropHandles() override { grelk::Gamestate::get().setProcessing(nullptr); }

  int countOfType(unsigned sceneType) { return processing->countEntitiesOfType(static_cast<int>(sceneType)); }
  std::vector<std::shared_ptr<framework::Entity>> entitiesOfType(unsigned sceneType) {
    std::vector<std::shared_ptr<framework::Entity>> found;
    for (const auto& entity : processing->getEntityList())
      if (entity->getSceneType() == sceneType) found.push_back(entity);
    return found;
  }
};

}  // namespace productiontest
