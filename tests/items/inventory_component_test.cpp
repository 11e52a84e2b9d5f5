// The inventory component on a started processing: what it picks up on
// contact and what it leaves, counting and taking items out, and the tool in
// hand (selecting, putting away, the wheel, new items that do not fit). The
// hold components are not here: the tests check the requests sent to them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Gamestate.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/plants/PlantKinds.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/SimpleItemCreators.h"
#include "tests/components/ComponentTestSupport.h"
#include "tests/items/InventoryComponentFixture.h"
#include "tests/support/WaitFor.h"

namespace inventory_component_test {

using namespace grelk;
namespace fm = framework::messages;
using EntityPtr = std::shared_ptr<framework::Entity>;
using framework::Vector4d;

using itemstest::kOtherOwner;
using InventoryComponentTest = itemstest::InventoryComponentFixture;

// Each case brings up a new owner with two slots and lets it touch one new item. Whether the item
// was stored is read from four places that must agree: the count in the slots, the message to the
// item, the sound and the reported total.
TEST_F(InventoryComponentTest, OnlyThePlayerPicksUpAPickableItemThatFits) {
  struct Case {
    const char* what;
    std::uint32_t ownerType;
    InventoryItemType item;
    bool fillWithOthers;
    bool stored;
  };
  const Case cases[] = {
      {"player, pickable stick", PLAYER, ITEM_STICK, false, true},
      {"player, every slot full of other types", PLAYER, ITEM_STICK, true, false},
      {"player, wooden box (no pickable marker)", PLAYER, ITEM_WOODEN_BOX, false, false},
      {"catapult or storehouse", kOtherOwner, ITEM_STICK, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeOwner(c.ownerType, 2);
    // One axe and one drill take both slots, so a stick finds neither an empty slot nor a stack of
    // its own type.
    if (c.fillWithOthers) {
      ASSERT_EQ(1u, inventory->getInventoryData()->add(1, ITEM_AXE));
      ASSERT_EQ(1u, inventory->getInventoryData()->add(1, ITEM_DRILL));
    }
    EntityPtr item = addLooseItem(c.item);
    // The owner reports its count when it starts. Clearing here keeps that report out of totals(),
    // which must hold only what the touch caused.
    log.clear();
    touch(item);
    EXPECT_EQ(c.stored ? 1u : 0u, inventory->getInventoryData()->countOfType(c.item));
    EXPECT_EQ(c.stored ? 1u : 0u, log.count<TakenIntoInventoryMessage>("item"));
    EXPECT_EQ(c.stored ? 1u : 0u, log.count<fm::SoundMessage>("owner"));
    if (c.stored) {
      EXPECT_EQ("audio/pick.wav", log.of<fm::SoundMessage>("owner")[0].getSoundName());
      EXPECT_EQ(200, log.of<fm::SoundMessage>("owner")[0].getMinimumInterval());
      EXPECT_EQ(std::vector<std::int32_t>{1}, totals());
      EXPECT_TRUE(gone(item));
    } else {
      EXPECT_TRUE(totals().empty());
      // Lets queued work run first, so that a removal requested by mistake would have happened
      // before the item is looked up.
      drain();
      EXPECT_TRUE(listed(item)) << "an item that is not taken stays in the world";
    }
  }
}

// The second touch finds the item still in the world, so its presence there cannot be the sign
// that it is free to take. One count, one message and one sound show that the second touch did
// nothing.
TEST_F(InventoryComponentTest, AnItemTouchedAgainBeforeItLeavesTheWorldIsStoredOnce) {
  makeOwner(PLAYER, 10);
  EntityPtr item = addLooseItem(ITEM_STICK);
  log.clear();
  // Both touches arrive before the world has removed the item.
  onWorker([&] {
    touch(item);
    touch(item);
  });
  EXPECT_EQ(1u, inventory->getInventoryData()->countOfType(ITEM_STICK));
  EXPECT_EQ(1u, log.count<TakenIntoInventoryMessage>("item"));
  EXPECT_EQ(1u, log.count<fm::SoundMessage>("owner"));
  EXPECT_TRUE(gone(item));
}

// The tool in hand still counts in its slot; its body lies in the world
// for a moment before the hand holds it. Touched then, it stays the tool.
TEST_F(InventoryComponentTest, TheItemInHandIsNotTakenInByATouch) {
  // Installs the plain kinds again together with the plant kinds, since the fixture's set alone is
  // built without the latter. It has to come before the sapling is selected, because selecting
  // creates the entity.
  installKinds({&registerPlantKinds});
  makeOwner(PLAYER, 10);
  inventory->getInventoryData()->add(1, ITEM_PALM_SAPLING);
  select(1);
  const EntityPtr tool = inventory->getCurrentTool();
  ASSERT_TRUE(tool);
  // A sapling is pickable wherever it is, once started.
  ASSERT_TRUE(testsupport::waitFor([&] {
    frame();
    return listed(tool) && hasPickableComponent(*tool);
  }));
  log.clear();
  touch(tool);
  drain();
  EXPECT_EQ(1u, inventory->getInventoryData()->countOfType(ITEM_PALM_SAPLING)) << "counted twice";
  EXPECT_EQ(0u, log.count<fm::SoundMessage>("owner"));
  EXPECT_TRUE(listed(tool));
  EXPECT_EQ(tool, inventory->getCurrentTool());
}

// The item hears that it was taken before it is counted, and this test uses that gap: a handler on
// the item's own dispatcher fills the only slot at that moment. The component must then undo the
// taking, tell the item it is released and leave it in the world.
TEST_F(InventoryComponentTest, AnItemIsLeftInTheWorldWhenTheRoomWentWhileItWasBeingStored) {
  makeOwner(PLAYER, 1);
  EntityPtr item = addLooseItem(ITEM_STICK);
  log.watch<fm::ReleasedMessage>(item, "item");
  // The last room goes between the room test and the counting.
  auto data = inventory->getInventoryData();
  auto filler = item->getDispatcher().connect<TakenIntoInventoryMessage>(
      [data](const TakenIntoInventoryMessage&) { data->add(1, ITEM_AXE); });
  log.clear();
  onWorker([&] { touch(item); });
  // The second touch below sends the same message again. A handler still connected would fill the
  // slot once more, and the item could not be stored.
  filler.disconnect();
  EXPECT_EQ(0u, data->countOfType(ITEM_STICK));
  EXPECT_EQ(1u, log.count<fm::ReleasedMessage>("item")) << "free again";
  EXPECT_EQ(0u, log.count<fm::SoundMessage>("owner"));
  // Gives a removal that was queued by mistake time to take effect before the item is looked up.
  drain();
  drain();
  EXPECT_TRUE(listed(item)) << "not lost";
  // Once there is room again the same item can be picked up.
  ASSERT_EQ(1u, data->removeOfType(1, ITEM_AXE));
  touch(item);
  EXPECT_EQ(1u, data->countOfType(ITEM_STICK));
}

// The robot is never added to the processing: the touch is answered at once by a message to the
// robot, which names the toucher.
TEST_F(InventoryComponentTest, TouchingAMovingRobotTellsItOnlyWhenThePlayerTouches) {
  for (std::uint32_t ownerType : {static_cast<std::uint32_t>(PLAYER), kOtherOwner}) {
    SCOPED_TRACE(ownerType);
    makeOwner(ownerType, 10);
    EntityPtr robot = makeEntity();
    robot->setSceneType(ROBOT_MOVING);
    log.watch<fm::TouchedRobotMessage>(robot, "robot");
    touch(robot);
    const auto heard = log.of<fm::TouchedRobotMessage>("robot");
    ASSERT_EQ(ownerType == PLAYER ? 1u : 0u, heard.size());
    if (!heard.empty()) {
      EXPECT_EQ(owner, heard[0].getEntity());
    }
    // The log outlives the round, so without this the player's message would be counted again for
    // the other owner.
    log.clear();
  }
}

// Builds the owner by hand because makeOwner() also starts it, and the count has to be asked for
// before that. The early request is dropped, not kept: after the start the log holds one report of
// 3, not two.
TEST_F(InventoryComponentTest, EveryOwnerReportsItsCountOnlyOnceStarted) {
  owner = makeEntity();
  owner->setSceneType(kOtherOwner);
  inventory = std::make_shared<InventoryComponent>(4, owner);
  owner->addComponent(inventory);
  // Has to come before addEntity(), or the report sent during the start would be missed.
  watchOwner();
  inventory->getInventoryData()->add(3, ITEM_STONE);
  inventory->reportCount();
  EXPECT_TRUE(totals().empty()) << "nothing before the owner has started";
  addEntity(owner);
  EXPECT_EQ(std::vector<std::int32_t>{3}, totals()) << "the start reports the count";
  EXPECT_FALSE(inventory->isPlayerInventory());
  EXPECT_FALSE(inventory->getInventoryData()->getNotify());
}

// Indices count from 0 here, so -1 and 10 lie just outside ten slots, while 5 is a slot that
// exists but is empty. Taking from an empty slot returns nothing and still reports the total.
TEST_F(InventoryComponentTest, TakingAnItemCountsItOutAndReportsOnlyForASlotThatExists) {
  makeOwner(PLAYER, 10);
  EXPECT_TRUE(inventory->getInventoryData()->getNotify()) << "the player's inventory tells its window";
  inventory->getInventoryData()->add(2, ITEM_STICK);
  log.clear();
  struct Case {
    int index;
    bool reports;
  };
  for (const Case& c : {Case{-1, false}, Case{10, false}, Case{5, true}}) {
    SCOPED_TRACE(c.index);
    EXPECT_FALSE(inventory->takeItemAt(c.index));
    EXPECT_EQ(c.reports ? 1u : 0u, totals().size());
    log.clear();
  }
  EntityPtr taken = inventory->takeItemOfType(ITEM_STICK);
  // The entity handed out is a new one made for the caller, who has to add it to the world; the
  // count drops from 2 to 1 at once.
  auto item = std::dynamic_pointer_cast<InventoryEntity>(taken);
  ASSERT_TRUE(item);
  EXPECT_EQ(ITEM_STICK, item->getItemType());
  EXPECT_FALSE(listed(taken)) << "a taken item is not yet in the world";
  EXPECT_EQ(std::vector<std::int32_t>{1}, totals());
  EXPECT_TRUE(inventory->takeItemOfType(ITEM_STICK));
  EXPECT_FALSE(inventory->takeItemOfType(ITEM_STICK)) << "none left";
}

// Saving and loading have to use the same prefix. The second component is neither attached to the
// owner nor started, so loading must fill the slots without either.
TEST_F(InventoryComponentTest, SavedSlotsComeBackUnderTheCallersPrefix) {
  makeOwner(kOtherOwner, 4);
  inventory->getInventoryData()->add(3, ITEM_STONE);
  inventory->getInventoryData()->add(1, ITEM_AXE);
  auto map = components_test::emptyMap();
  EXPECT_TRUE(inventory->save("Catapult_", map));
  InventoryComponent loaded(4, owner);
  EXPECT_TRUE(loaded.load("Catapult_", map));
  EXPECT_EQ(3u, loaded.getInventoryData()->countOfType(ITEM_STONE));
  EXPECT_EQ(1u, loaded.getInventoryData()->countOfType(ITEM_AXE));
}

// A menu puts the tool away while it is open, and the game is saved from
// one: the save keeps the slot the tool came from, and a continue takes it
// into the hand again. A saved "nothing in hand" loads as nothing.
TEST_F(InventoryComponentTest, TheToolAMenuPutAwayIsTheOneASaveKeepsAndALoadTakesBack) {
  makeOwner(PLAYER, 10);
  inventory->getInventoryData()->add(1, ITEM_STICK);
  inventory->getInventoryData()->add(1, ITEM_WOODEN_BOX);
  // Slot 2 is chosen because it differs from the default of 0 used in the read below, so a 2 can
  // only come from the save.
  select(2);
  ASSERT_TRUE(inventory->getCurrentTool());
  owner->sendMessage(fm::DeactivateAllToolsMessage(true, true));
  // A menu leaves the selection at 0, while the player putting the tool away leaves it at -1. Only
  // the first remembers the slot for a save.
  EXPECT_EQ(0, inventory->getSelectedSlot());
  EXPECT_FALSE(inventory->getCurrentTool());
  auto map = std::make_shared<framework::data::DataMap>();
  ASSERT_TRUE(inventory->save("Player", map));
  std::int32_t saved = 0;
  ASSERT_TRUE(map->readOrDefault("Player", InventoryComponent::kSelectedSlotKey, saved, 0));
  EXPECT_EQ(2, saved);

  // A new owner with empty slots: the load has to bring back the items as well as the selection,
  // since the tool in hand is made from the slot's contents.
  makeOwner(PLAYER, 10);
  ASSERT_TRUE(inventory->load("Player", map));
  EXPECT_EQ(2, inventory->getSelectedSlot());
  const auto held = std::dynamic_pointer_cast<InventoryEntity>(inventory->getCurrentTool());
  ASSERT_TRUE(held) << "the tool is back in the hand";
  EXPECT_EQ(ITEM_WOODEN_BOX, held->getItemType());

  // Another slot chosen after the menu: that one is kept.
  owner->sendMessage(fm::DeactivateAllToolsMessage(true, true));
  select(1);
  // The choice of slot 1 has to replace the slot remembered from the menu. If slot 2 were still
  // remembered, the save would bring back a tool the player no longer held.
  select(1);  // and put away by the player: nothing in hand
  ASSERT_TRUE(inventory->save("Player", map));
  ASSERT_TRUE(map->readOrDefault("Player", InventoryComponent::kSelectedSlotKey, saved, 0));
  EXPECT_EQ(0, saved) << "nothing in hand";
  makeOwner(PLAYER, 10);
  ASSERT_TRUE(inventory->load("Player", map));
  EXPECT_EQ(0, inventory->getSelectedSlot());
  EXPECT_FALSE(inventory->getCurrentTool());
}

// Follows one slot through take, put away and take again. Each step is checked in the component's
// own state and in the messages to the owner and the bus, which have to agree.
TEST_F(InventoryComponentTest, SelectingTheSelectedSlotPutsTheToolAwayAndAgainTakesANewOne) {
  makeOwner(PLAYER, 10);
  inventory->getInventoryData()->add(1, ITEM_STICK);
  inventory->getInventoryData()->add(1, ITEM_AXE);
  // The data counts slots from 0 and the messages from 1, so index 0 here is the slot that
  // select(1) means.
  ASSERT_EQ(0, inventory->getInventoryData()->findSlotOfType(ITEM_STICK));
  log.clear();
  // Slot numbers count from 1: the stick lies in slot 1.
  select(1);
  EntityPtr first = inventory->getCurrentTool();
  ASSERT_TRUE(first);
  EXPECT_TRUE(inventory->isToolAlive());
  const auto holds = log.of<fm::HoldEntityMessage>("owner");
  ASSERT_EQ(1u, holds.size());
  EXPECT_EQ(first, holds[0].getEntity());
  components_test::expectVector(Vector4d(1.0, 0.5, 1.0, 0.0), holds[0].getVector());
  // Selecting clears the hands by sending the owner the same message a menu uses, but with the
  // first flag false. With it true the handler would also reset the selection that is just being
  // made.
  const auto deactivate = log.of<fm::DeactivateAllToolsMessage>("owner");
  ASSERT_EQ(1u, deactivate.size());
  EXPECT_FALSE(deactivate[0].getDeselectTool());
  EXPECT_TRUE(deactivate[0].getDropWeapon());
  EXPECT_EQ(1, inventory->getSelectedSlot()) << "a deactivate with the first flag clear keeps the selection";
  EXPECT_EQ(1u, inventory->getInventoryData()->countOfType(ITEM_STICK)) << "holding does not count it out";

  select(1);
  EXPECT_EQ(-1, inventory->getSelectedSlot());
  EXPECT_FALSE(inventory->getCurrentTool());
  const auto released = log.of<fm::ReleaseObjectIdMessage>("owner");
  ASSERT_EQ(1u, released.size());
  // The hand is told to let go by the tool's key, so the key has to be the one of the entity it
  // was given.
  EXPECT_EQ(first->getKey(), released[0].getId());
  EXPECT_TRUE(gone(first));

  select(1);
  EntityPtr second = inventory->getCurrentTool();
  ASSERT_TRUE(second);
  // The variable first still owns the old entity, so its address cannot be used again and
  // different pointers do mean a new entity.
  EXPECT_NE(first, second);
  // The bus hears the slot number less one: slot 1 is sent as 0, and the -1 of an empty hand as
  // -2.
  EXPECT_EQ((std::vector<std::int32_t>{0, -2, 0}), selectedIndices());
}

TEST_F(InventoryComponentTest, AWeaponGoesToTheWeaponHolderAndAnythingElseToTheHand) {
  makeOwner(PLAYER, 10);
  inventory->getInventoryData()->add(1, ITEM_STICK);
  inventory->getInventoryData()->add(1, ITEM_AXE);
  struct Case {
    std::int32_t slot;
    std::size_t toHand;
    std::size_t toWeaponHolder;
  };
  // The stick lies in slot 1 and the axe in slot 2. The second round switches straight from one
  // tool to the other, and the cleared log then shows only the request for the axe.
  for (const Case& c : {Case{1, 1, 0}, Case{2, 0, 1}}) {
    SCOPED_TRACE(c.slot);
    log.clear();
    select(c.slot);
    EXPECT_EQ(c.toHand, log.count<fm::HoldEntityMessage>("owner"));
    EXPECT_EQ(c.toWeaponHolder, log.count<fm::HoldWeaponMessage>("owner"));
  }
}

// Past the last filled slot the wheel comes to an empty hand (-1), and only the next turn goes on
// to the other end. Forward from 2 that gives 5, -1, 2; backward it gives -1, 5, 2.
TEST_F(InventoryComponentTest, TheWheelStepsThroughFilledSlotsWithoutWrappingAround) {
  makeOwner(PLAYER, 10);
  // Slots 2 and 5 of 10; the other entries hold nothing.
  auto data = inventory->getInventoryData();
  data->add(1, ITEM_STONE);
  data->add(1, ITEM_STICK);
  data->add(1, ITEM_AXE);
  data->add(1, ITEM_DRILL);
  data->add(1, ITEM_BANANA);
  // Five types fill the indices 0 to 4. Taking out 0, 2 and 3 leaves the indices 1 and 4, which
  // are slots 2 and 5, as the others do not move up.
  for (int index : {0, 2, 3}) ASSERT_TRUE(inventory->takeItemAt(index));
  select(2);
  struct Turn {
    bool next;
    std::int32_t selected;
  };
  const Turn turns[] = {{true, 5}, {true, -1}, {true, 2}, {false, -1}, {false, 5}, {false, 2}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(std::string(t.next ? "next" : "previous") + " to " + std::to_string(t.selected));
    // Longer than the pause of 100 ms between two turns; otherwise the turn would be ignored.
    clock.advanceMilliseconds(150);
    if (t.next) {
      owner->sendMessage(fm::NextSlotMessage(0, 0, 0));
    } else {
      owner->sendMessage(fm::PreviousSlotMessage(0, 0, 0));
    }
    EXPECT_EQ(t.selected, inventory->getSelectedSlot());
  }
}

// An accepted turn sends the owner a SelectSlotMessage, so counting those messages counts the
// turns that were not ignored.
TEST_F(InventoryComponentTest, TwoWheelTurnsWithinAPauseAreOneTurn) {
  makeOwner(PLAYER, 10);
  inventory->getInventoryData()->add(1, ITEM_STICK);
  inventory->getInventoryData()->add(1, ITEM_AXE);
  struct Case {
    double afterMs;
    std::size_t turns;
  };
  // 100 whole milliseconds is not more than the pause. (101 ms on a clock
  // near 1000 s may read as 100.99..., which the truncation makes 100.)
  for (const Case& c : {Case{50, 0}, Case{100, 0}, Case{102, 1}}) {
    SCOPED_TRACE(c.afterMs);
    // A full second puts the next turn past the pause whatever the round before did. That turn is
    // accepted and starts the time the case measures.
    clock.advanceMilliseconds(1000);
    owner->sendMessage(fm::NextSlotMessage(0, 0, 0));
    log.clear();
    clock.advanceMilliseconds(c.afterMs);
    owner->sendMessage(fm::NextSlotMessage(0, 0, 0));
    EXPECT_EQ(c.turns, log.count<fm::SelectSlotMessage>("owner"));
  }
  // An ignored turn leaves the switch time: 60 + 60 ms after the last turn
  // is past the pause.
  clock.advanceMilliseconds(1000);
  owner->sendMessage(fm::NextSlotMessage(0, 0, 0));
  log.clear();
  clock.advanceMilliseconds(60);
  owner->sendMessage(fm::NextSlotMessage(0, 0, 0));
  clock.advanceMilliseconds(60);
  owner->sendMessage(fm::NextSlotMessage(0, 0, 0));
  // Had the ignored turn at 60 ms restarted the pause, the one at 120 ms would be only 60 ms after
  // it and the count would be 0.
  EXPECT_EQ(1u, log.count<fm::SelectSlotMessage>("owner"));
}

TEST_F(InventoryComponentTest, ASlotWhoseItemHasNoModelIsSelectedWithNoToolInHand) {
  // Replaces the banana's maker with one that passes null for two of the entity's arguments. The
  // maker still returns an entity, so what is tested is an item that cannot be held, not a failed
  // creation.
  installKinds({itemstest::ownItem(ITEM_BANANA, [](std::uint32_t type, double, const Vector4d& position) -> EntityPtr {
    return std::make_shared<InventoryEntity>(position, type, nullptr, Vector4d(1, 1, 1), Vector4d(1, 1, 1), nullptr);
  })});
  makeOwner(PLAYER, 10);
  inventory->getInventoryData()->add(1, ITEM_BANANA);
  clock.advanceMilliseconds(1000);
  owner->sendMessage(fm::NextSlotMessage(0, 0, 0));
  // The selection must stay on the slot even though the hand is empty. Falling back to -1 would
  // keep the wheel from ever getting past such an item.
  EXPECT_EQ(1, inventory->getSelectedSlot());
  EXPECT_FALSE(inventory->getCurrentTool());
  EXPECT_EQ(std::vector<std::int32_t>{0}, selectedIndices());
  EXPECT_EQ(0u, log.count<fm::HoldEntityMessage>("owner"));
}

// An item handed over by message is new and not in the world. When it fits it is only counted,
// without the sound or the message to the item that a touch causes. When it does not fit it passes
// through the hand and is set down, so that it is not lost.
TEST_F(InventoryComponentTest, AHandedItemIsCountedWhenItFitsAndSetDownWhenItDoesNot) {
  makeOwner(PLAYER, 1);
  struct Case {
    const char* what;
    std::uint32_t stickCount;
    bool setDown;
  };
  const Case cases[] = {{"fits", 1, false}, {"does not fit", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fills the only slot for the second case.
    if (c.setDown) {
      ASSERT_EQ(1u, inventory->getInventoryData()->removeOfType(1, ITEM_STICK));
      ASSERT_EQ(1u, inventory->getInventoryData()->add(1, ITEM_AXE));
    }
    EntityPtr crafted = InventoryFactory::createEntity(ITEM_STICK, 10.0, Vector4d());
    log.watch<TakenIntoInventoryMessage>(crafted, "item");
    log.clear();
    owner->sendMessage(StoreItemMessage(crafted));
    EXPECT_EQ(c.stickCount, inventory->getInventoryData()->countOfType(ITEM_STICK));
    EXPECT_EQ(0u, log.count<TakenIntoInventoryMessage>("item"));
    EXPECT_EQ(0u, log.count<fm::SoundMessage>("owner"));
    EXPECT_FALSE(inventory->getCurrentTool());
    const auto holds = log.of<fm::HoldEntityMessage>("owner");
    const auto setDowns = log.of<fm::ThrowHeldMessage>("owner");
    // Setting down takes two requests: the hand first gets the item and is then told to throw it
    // with factor 1. The item must not become the current tool on the way.
    ASSERT_EQ(c.setDown ? 1u : 0u, holds.size());
    ASSERT_EQ(c.setDown ? 1u : 0u, setDowns.size());
    if (c.setDown) {
      EXPECT_EQ(crafted, holds[0].getEntity());
      EXPECT_DOUBLE_EQ(1.0, setDowns[0].getFactor());
      components_test::expectVector(Vector4d(1.0, 0.0, 0.0, 0.0), setDowns[0].getVector());
      EXPECT_EQ(-1, inventory->getSelectedSlot());
      // The hand is emptied for this, so the selection becomes -1 and the bus hears -1 - 1 = -2.
      EXPECT_EQ(std::vector<std::int32_t>{-2}, selectedIndices());
      EXPECT_TRUE(listed(crafted)) << "set down in the world";
    } else {
      EXPECT_FALSE(listed(crafted));
    }
  }
}

// Each round starts with a new owner holding a stick. The second flag makes no difference to the
// selection or the tool: with the first one set, both of its values give slot 0 and one release.
TEST_F(InventoryComponentTest, DeactivatingAllToolsClearsTheSelectionOnlyWithItsFirstFlag) {
  struct Case {
    bool deselect;
    bool dropWeapon;
    std::int32_t selected;
    bool released;
  };
  for (const Case& c : {Case{false, true, 1, false}, Case{true, false, 0, true}, Case{true, true, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.deselect) + std::to_string(c.dropWeapon));
    makeOwner(PLAYER, 10);
    inventory->getInventoryData()->add(1, ITEM_STICK);
    select(1);
    EntityPtr tool = inventory->getCurrentTool();
    ASSERT_TRUE(tool);
    log.clear();
    owner->sendMessage(fm::DeactivateAllToolsMessage(c.deselect, c.dropWeapon));
    EXPECT_EQ(c.selected, inventory->getSelectedSlot());
    EXPECT_EQ(c.released ? 1u : 0u, log.count<fm::ReleaseObjectIdMessage>("owner"));
    // Compares two booleans: the tool has to be missing exactly when the case expects a release.
    EXPECT_EQ(c.released, !inventory->getCurrentTool());
    if (c.released) {
      EXPECT_TRUE(gone(tool));
    }
  }
}

TEST_F(InventoryComponentTest, DraggingTurnsTheToolInHandOnly) {
  makeOwner(PLAYER, 10);
  inventory->getInventoryData()->add(1, ITEM_STICK);
  // There is no tool to watch yet, so this only shows that a drag with an empty hand is accepted
  // and is not saved up: the tool below hears one turn, not two.
  owner->sendMessage(fm::RightDragMessage(10, -20, 30));  // no tool: nothing to turn
  select(1);
  EntityPtr tool = inventory->getCurrentTool();
  ASSERT_TRUE(tool);
  log.watch<fm::AddRotateMessage>(tool, "tool");
  owner->sendMessage(fm::RightDragMessage(10, -20, 30));
  const auto turns = log.of<fm::AddRotateMessage>("tool");
  ASSERT_EQ(1u, turns.size());
  // The turn is a hundredth of the drag on each axis, with its sign kept: 10, -20 and 30 become
  // 0.1, -0.2 and 0.3.
  EXPECT_DOUBLE_EQ(0.1, turns[0].getX());
  EXPECT_DOUBLE_EQ(-0.2, turns[0].getY());
  EXPECT_DOUBLE_EQ(0.3, turns[0].getZ());
}

TEST_F(InventoryComponentTest, AToolIsPutOneUnitInFrontOfThePlayerWhenNothingIsAimedAt) {
  makeOwner(PLAYER, 10);
  // Position and direction have to be set before the selection, because the tool gets its place
  // when it is made and is not moved afterwards in this test.
  owner->sendMessage(fm::PositionMessage(Vector4d(5.0, 6.0, 7.0)));
  owner->sendMessage(fm::OrientationMessage(Vector4d(0.0, 90.0, 0.0)));
  // Makes sure the owner has a real direction. With a zero one the expected place below would not
  // be one unit away.
  ASSERT_NEAR(1.0, owner->getDirection().length(), 1e-9);
  inventory->getInventoryData()->add(1, ITEM_STICK);
  select(1);
  EntityPtr tool = inventory->getCurrentTool();
  ASSERT_TRUE(tool);
  const Vector4d expected = owner->getPosition() + owner->getDirection().normalize();
  components_test::expectVector(expected, tool->getPosition());
}

}  // namespace inventory_component_test
