// A world with every hand tool lying in it, a dropped dirt bomb, a fire bomb
// and a drill in the player's hand, saved as the game saves it (the entities'
// records with the game's kinds, the player's inventory in its own map) and
// loaded again after the world was emptied: each thing comes back as its
// kind at its place, the drill in hand comes back into the hand and nowhere
// else, and the dirt bomb lies with its body again.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "game/app/GameContent.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/ItemCreatorTable.h"
#include "game/player/HoldWeaponComponent.h"
#include "game/saving/EntityRecord.h"
#include "game/saving/EntityRecordFile.h"
#include "game/weapons/bombs/DirtBomb.h"
#include "game/weapons/bombs/FireBomb.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/weapons/tools/ToolTestSupport.h"

namespace weapons_world_saving_test {

using namespace toolstest;
using namespace grelk;

class WeaponsWorldSaving : public ToolFixture {
 protected:
  void beforeStart() override {
    ToolFixture::beforeStart();
    player->setSceneType(PLAYER);
  }
  void SetUp() override {
    ToolFixture::SetUp();
    // In the world, so that the parts of its hand start.
    addEntity(player);
  }
  // Saved and loaded as the game has its kinds.
  std::shared_ptr<const EntityKinds> makeKinds() const override { return makeGameEntityKinds(); }
  void dropHandles() override {
    for (auto& part : {&inventory, &loadedInventory}) part->reset();
    holder.reset();
    loadedHolder.reset();
    ToolFixture::dropHandles();
  }

  // Runs frames until the weapon holder holds a tool; the tool, or null.
  std::shared_ptr<WeaponTool> heldBy(const std::shared_ptr<HoldWeaponComponent>& hand) {
    testsupport::waitFor([&] {
      frame();
      return hand->getWeapon() != nullptr;
    });
    return std::dynamic_pointer_cast<WeaponTool>(hand->getWeapon());
  }

  // The player's hand: an inventory and the weapon holder on the entity.
  void giveHand(const std::shared_ptr<framework::Entity>& owner, std::shared_ptr<InventoryComponent>& bag,
                std::shared_ptr<HoldWeaponComponent>& hand) {
    bag = std::make_shared<InventoryComponent>(10, owner);
    hand = std::make_shared<HoldWeaponComponent>(owner, Vector4d());
    owner->addComponent(bag);
    owner->addComponent(hand);
    frame();
  }

  std::map<unsigned, std::vector<std::shared_ptr<framework::Entity>>> bySceneType(
      const grelk::EntityRecordList& entities) {
    std::map<unsigned, std::vector<std::shared_ptr<framework::Entity>>> out;
    for (const auto& e : entities) out[e->getSceneType()].push_back(e);
    return out;
  }

  testsupport::TempFolder folder{"tarvok-weapons-save"};
  WorldSave saver{false};
  std::shared_ptr<InventoryComponent> inventory, loadedInventory;
  std::shared_ptr<HoldWeaponComponent> holder, loadedHolder;
};

TEST_F(WeaponsWorldSaving, ToolsAndBombsComeBackWhereTheyLayAndTheToolInHandIntoTheHand) {
  struct Lying {
    std::shared_ptr<WeaponTool> (*create)(const Vector4d&);
    Vector4d at;
  };
  const Lying lying[] = {{&createAxeTool, {1.0, 4.0, 2.0, 0.0}},    {&createDrillTool, {3.0, 4.0, 2.0, 0.0}},
                         {&createBombGunTool, {5.0, 4.0, 2.0, 0.0}}, {&createBlueEyeTool, {7.0, 4.0, 2.0, 0.0}},
                         {&createCannonTool, {9.0, 4.0, 2.0, 0.0}}};
  for (const Lying& tool : lying) {
    const auto made = addTool(tool.create, tool.at);
    made->sendMessage(fm::LetGoAtMessage(tool.at));
  }
  // The dirt-bomb tool and a dropped dirt bomb share scene type 105.
  const Vector4d dirtToolAt(11.0, 4.0, 2.0, 0.0), dirtBombAt(13.0, 4.0, 2.0, 0.0), fireBombAt(15.0, 4.0, 2.0, 0.0);
  addTool(&createDirtBombTool, dirtToolAt)->sendMessage(fm::LetGoAtMessage(dirtToolAt));
  const auto dirtBomb = createBombInventoryItem(dirtBombAt);
  addEntity(dirtBomb);
  dirtBomb->sendMessage(fm::DropHeldMessage());
  addEntity(createFireBomb(fireBombAt));

  giveHand(player, inventory, holder);
  ASSERT_EQ(1u, inventory->getInventoryData()->add(1, ITEM_DRILL));
  player->sendMessage(fm::SelectSlotMessage(1));
  const auto inHand = heldBy(holder);
  ASSERT_NE(nullptr, inHand) << "the drill of slot 1 is held";
  ASSERT_EQ(DRILL, inHand->getSceneType());

  // Saved as the game does: the world's entities into a chunk's file, the
  // player's inventory into the player's map.
  const std::string path = folder / "weapons.chunk.dm";
  grelk::EntityRecordList world;
  for (const auto& e : processing->getEntityList())
    if (e != player && e != ground) world.push_back(e);
  ASSERT_TRUE(saveEntityRecordFile(path, world, saver));
  auto playerMap = std::make_shared<framework::data::DataMap>();
  ASSERT_TRUE(inventory->save("Player", playerMap));

  // Emptied: everything that was saved leaves the world, and the player's
  // hand with it.
  for (const auto& e : world) processing->removeEntity(e);
  player->removeComponent(inventory);
  player->removeComponent(holder);
  frame();
  frame();
  ASSERT_TRUE(entitiesOfType(DRILL).empty());

  const LoadedEntityRecords loaded = loadEntityRecordFile(path, processing, saver);
  EXPECT_TRUE(loaded.kept.empty()) << "every record made its entity";
  // In the world, as the chunk brings them back: their own set-up gives
  // each its kind.
  for (const auto& e : loaded.entities) processing->addEntity(e);
  ASSERT_TRUE(testsupport::waitFor([&] {
    frame();
    for (const auto& e : loaded.entities)
      if (e->getStage() != 2) return false;
    return true;
  }));
  frame();
  auto kinds = bySceneType(loaded.entities);
  for (const Lying& tool : lying) {
    const auto expected = tool.create(Vector4d());
    SCOPED_TRACE(expected->getSceneType());
    ASSERT_EQ(1u, kinds[expected->getSceneType()].size()) << "one of each lying tool; none for the tool in hand";
    const auto back = std::dynamic_pointer_cast<WeaponTool>(kinds[expected->getSceneType()].front());
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(expected->getItemType(), back->getItemType());
    expectVector(tool.at, back->getPosition());
  }
  // Both 105 records are dirt bombs that lay in the world: the game makes
  // the bodiless dirt-bomb tool from nothing else.
  ASSERT_EQ(2u, kinds[DIRT_BOMB_TOOL].size());
  std::vector<Vector4d> bombPlaces;
  for (const auto& e : kinds[DIRT_BOMB_TOOL]) {
    ASSERT_NE(nullptr, std::dynamic_pointer_cast<BombInventory>(e));
    bombPlaces.push_back(e->getPosition());
  }
  EXPECT_TRUE((bombPlaces == std::vector<Vector4d>{dirtToolAt, dirtBombAt}) ||
              (bombPlaces == std::vector<Vector4d>{dirtBombAt, dirtToolAt}));
  ASSERT_EQ(1u, kinds[FIRE_BOMB].size());
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<FireBomb>(kinds[FIRE_BOMB].front()));
  expectVector(fireBombAt, kinds[FIRE_BOMB].front()->getPosition());

  for (const auto& e : kinds[DIRT_BOMB_TOOL]) {
    const auto bomb = std::static_pointer_cast<BombInventory>(e);
    EXPECT_NE(nullptr, bomb->getPhysics()) << "dropped again: it lies with its sphere";
    EXPECT_EQ(DIRT_BOMB_TOOL, bomb->getSceneType()) << "and is saved as lying again";
  }
  for (const Lying& tool : lying) {
    const auto back = std::static_pointer_cast<WeaponTool>(kinds[tool.create(Vector4d())->getSceneType()].front());
    EXPECT_NE(nullptr, back->getBody()) << back->getSceneType() << " is set down with its body";
  }

  // A fresh hand loads the player's map: slot 1 is selected and its drill is
  // in the hand again, not in the world as a record.
  giveHand(player, loadedInventory, loadedHolder);
  ASSERT_TRUE(loadedInventory->load("Player", playerMap));
  const auto heldAgain = heldBy(loadedHolder);
  EXPECT_EQ(1, loadedInventory->getSelectedSlot());
  EXPECT_EQ(1u, loadedInventory->getInventoryData()->countOfType(ITEM_DRILL));
  ASSERT_NE(nullptr, heldAgain);
  EXPECT_EQ(DRILL, heldAgain->getSceneType());
  EXPECT_EQ(heldAgain, loadedInventory->getCurrentTool());
  EXPECT_TRUE(heldAgain->isInHand());
  EXPECT_EQ(nullptr, heldAgain->getBody()) << "held, not set down";
}

// What lasts moments (a station's protection, an explosion, its ghost
// sphere, a bomb or corn in flight) is not written at all: its record could
// only be kept and written back, one more at every save.
TEST_F(WeaponsWorldSaving, PassingThingsAreNotSavedSoTheirRecordsDoNotPileUp) {
  const std::string path = folder / "passing.chunk.dm";
  grelk::EntityRecordList world;
  for (unsigned type : {PROTECTION, EXPLOSION, WEAPON_GHOST, WEAPON_BOMB, CORN}) {
    auto passing = std::make_shared<framework::Entity>(Vector4d(1.0, 2.0, 3.0, 0.0), processing);
    passing->setSceneType(type);
    world.push_back(passing);
  }
  // Something that is saved, as a control: in the world, so it has its kind.
  const auto fireBomb = createFireBomb(Vector4d(4.0, 2.0, 3.0, 0.0));
  addEntity(fireBomb);
  ASSERT_TRUE(testsupport::waitFor([&] {
    frame();
    return fireBomb->getSceneType() == FIRE_BOMB;
  }));
  world.push_back(fireBomb);
  for (int save = 0; save < 2; ++save) {
    ASSERT_TRUE(saveEntityRecordFile(path, world, saver));
    const LoadedEntityRecords loaded = loadEntityRecordFile(path, processing, saver);
    EXPECT_TRUE(loaded.kept.empty()) << "no record of a passing thing, save " << save;
    ASSERT_EQ(1u, loaded.entities.size()) << "the fire bomb alone, save " << save;
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<FireBomb>(loaded.entities.front()));
  }
}

// The mark of the tool in hand lasts as long as it is in the hand: a drill
// thrown lies in the world, out of its slot, and is saved there.
TEST_F(WeaponsWorldSaving, AToolLetGoOfIsSavedAsLyingAndNoLongerCountedInTheSlot) {
  giveHand(player, inventory, holder);
  ASSERT_EQ(1u, inventory->getInventoryData()->add(1, ITEM_DRILL));
  player->sendMessage(fm::SelectSlotMessage(1));
  const auto drill = heldBy(holder);
  ASSERT_NE(nullptr, drill);
  EXPECT_TRUE(drill->isInHand());

  const std::string path = folder / "held.chunk.dm";
  ASSERT_TRUE(saveEntityRecordFile(path, {drill}, saver));
  EXPECT_TRUE(loadEntityRecordFile(path, processing, saver).entities.empty()) << "in hand: no record";

  // Thrown: it lies in front of the player, out of its slot.
  player->sendMessage(fm::ThrowHeldMessage(1.0, Vector4d(1.0, 0.0, 0.0, 0.0)));
  frame();
  EXPECT_FALSE(drill->isInHand());
  EXPECT_EQ(0u, inventory->getInventoryData()->countOfType(ITEM_DRILL));
  ASSERT_TRUE(saveEntityRecordFile(path, {drill}, saver));
  const LoadedEntityRecords loaded = loadEntityRecordFile(path, processing, saver);
  ASSERT_EQ(1u, loaded.entities.size()) << "lying: saved";
  EXPECT_EQ(DRILL, loaded.entities.front()->getSceneType());
}

}  // namespace weapons_world_saving_test
