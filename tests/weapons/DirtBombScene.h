#pragma once
// The weapons scene with the item registry's bombs made by their real
// creators, and a world saver with every kind of entity of the game, for
// tests of dirt bombs that are saved and come back.
#include "game/app/GameContent.h"
#include "game/items/ItemCreatorTable.h"
#include "game/saving/EntityRecord.h"
#include "game/weapons/bombs/RegisterBombs.h"
#include "weapons/WeaponsTestSupport.h"

namespace weapons_test {

class DirtBombScene : public WeaponsScene {
 protected:
  void SetUp() override {
    WeaponsScene::SetUp();
    grelk::registerBombCreators();
  }
  void dropBodyHandles() override {
    grelk::setItemCreator(grelk::ITEM_DIRT_BOMB, nullptr);
    grelk::setItemCreator(grelk::ITEM_FIRE_BOMB, nullptr);
    WeaponsScene::dropBodyHandles();
  }

  grelk::WorldSave saver{false, grelk::makeGameEntityKinds()};
};

}  // namespace weapons_test
