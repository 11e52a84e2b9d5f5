// A dirt bomb made to lie in the world by itself comes back as itself with
// its body: from a plain item record that names a dirt bomb (it used to be
// made without its sphere, saved as a scene type no kind makes, and lost at
// the next load), and out of a destroyed inventory that held dirt bombs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/PhysicsComponent.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/saving/EntityRecordKeys.h"
#include "game/weapons/bombs/DirtBomb.h"
#include "weapons/DirtBombScene.h"

namespace loose_dirt_bomb_test {

using namespace grelk;
using framework::Vector4d;
using MapPtr = std::shared_ptr<framework::data::DataMap>;

class LooseDirtBomb : public weapons_test::DirtBombScene {
 protected:

  // Frames until the bomb lies in the world with its sphere.
  void waitUntilLying(const std::shared_ptr<BombInventory>& bomb) {
    EXPECT_TRUE(testsupport::waitFor([&] {
      frame();
      drainWorld();
      const auto body = bomb->getPhysics();
      return body && inWorld(body);
    })) << "the bomb never got its body";
  }

  // A bomb as it lies, then saved and loaded again, then the same once more:
  // the same kind of thing every time.
  void expectLyingAndSavedAsItself(const std::shared_ptr<BombInventory>& bomb) {
    waitUntilLying(bomb);
    EXPECT_EQ(DIRT_BOMB_TOOL, bomb->getSceneType());
    EXPECT_FALSE(bomb->isStored());
    EXPECT_FALSE(bomb->isThrown());
    std::shared_ptr<BombInventory> current = bomb;
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      auto map = std::make_shared<framework::data::DataMap>();
      saver.saveEntity("Entity_0", current, map);
      current = std::dynamic_pointer_cast<BombInventory>(saver.loadEntity("Entity_0", map, processing));
      ASSERT_NE(nullptr, current) << "saved as something no kind makes back into a dirt bomb";
      bringUp(current);
      waitUntilLying(current);
      EXPECT_EQ(DIRT_BOMB_TOOL, current->getSceneType());
    }
  }
};

TEST_F(LooseDirtBomb, APlainItemRecordNamingADirtBombMakesOneWithItsBody) {
  auto map = std::make_shared<framework::data::DataMap>();
  EntityRecordKeys keys;
  keys.type = PLAIN_ITEM;
  keys.position = framework::Vector3d(2.0, 30.0, -1.0, 0.0);
  keys.inventoryType = ITEM_DIRT_BOMB;
  writeEntityRecordKeys(*map, "Entity_0", keys);
  auto bomb = std::dynamic_pointer_cast<BombInventory>(saver.loadEntity("Entity_0", map, processing));
  ASSERT_NE(nullptr, bomb);
  bringUp(bomb);
  expectLyingAndSavedAsItself(bomb);
}

TEST_F(LooseDirtBomb, AScatteredInventoryLaysItsDirtBombsDownWithTheirBodies) {
  auto owner = std::make_shared<framework::Entity>(Vector4d(0.0, 40.0, 0.0), processing);
  auto inventory = std::make_shared<InventoryComponent>(3, owner);
  owner->addComponent(inventory);
  bringUp(owner);
  ASSERT_EQ(2u, inventory->getInventoryData()->add(2, ITEM_DIRT_BOMB));
  const auto before = processing->getEntityList();

  owner->sendMessage(framework::messages::DestroyedMessage());
  std::vector<std::shared_ptr<BombInventory>> bombs;
  ASSERT_TRUE(testsupport::waitFor([&] {
    frame();
    drainWorld();
    bombs = entitiesOf<BombInventory>();
    return bombs.size() == 2u;
  })) << bombs.size() << " bombs came out";
  for (const auto& bomb : bombs) {
    entities.push_back(bomb);  // released before the scene goes
    EXPECT_EQ(std::find(before.begin(), before.end(), bomb), before.end());
  }
  for (const auto& bomb : bombs) expectLyingAndSavedAsItself(bomb);
  EXPECT_EQ(0u, inventory->getInventoryData()->countOfType(ITEM_DIRT_BOMB));
}

}  // namespace loose_dirt_bomb_test
