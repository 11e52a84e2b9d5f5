// What a destroyed object leaves behind: four fifths of each ingredient of
// its recipe, stacked above it, aging out of the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "framework/components/OldAgeComponent.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/production/RestResourcesComponent.h"
#include "game/saving/EntityKinds.h"
#include "tests/items/production/ProductionTestSupport.h"
#include "tests/support/LogCapture.h"

namespace rest_resources_test {

using namespace grelk;
using framework::Vector4d;

// Sets off a RestResourcesComponent and examines the entities that then appear beside its owner.
// addDestroyable puts owner and component into the world, a DestroyedMessage or a direct call
// creates the items, and a frame lets them join. looseItems then leaves out the owner, and
// positionsOf brings the rest into a fixed order for comparison. Loops empty the world after each
// pass, because looseItems would count the remains of an earlier one.
class RestResources : public productiontest::ProductionFixture {
 protected:
  // Holds the component as well as the owner, so a test can still question it after it has removed
  // itself from the owner.
  struct Destroyable {
    std::shared_ptr<framework::Entity> owner;
    std::shared_ptr<RestResourcesComponent> rest;
  };
  Destroyable addDestroyable(InventoryItemType type, unsigned sceneType = PALM) {
    auto owner = makeEntity(kOwnerAt);
    // The scene type matters to the component: START_OBJECT makes it announce its end, and the
    // number appears in its debug lines.
    owner->setSceneType(sceneType);
    auto rest = std::make_shared<RestResourcesComponent>(owner, type);
    owner->addComponent(rest);
    addEntity(owner);
    return {owner, rest};
  }
  // Every entity in the world but the destroyed one.
  std::vector<std::shared_ptr<framework::Entity>> looseItems(const std::shared_ptr<framework::Entity>& except) {
    // Leaves out one entity by pointer and takes whatever else is there, so a test must not add
    // other entities to the world.
    std::vector<std::shared_ptr<framework::Entity>> items;
    for (const auto& entity : processing->getEntityList())
      if (entity != except) items.push_back(entity);
    return items;
  }
  static std::vector<Vector4d> positionsOf(const std::vector<std::shared_ptr<framework::Entity>>& items) {
    std::vector<Vector4d> positions;
    for (const auto& item : items) positions.push_back(item->getPosition());
    // Height decides first, then x, then z, which gives the items layer by layer whatever order
    // they joined in. Expected lists have to be written in the same order. The comparison is
    // exact, so x and z only decide between items of the very same y.
    std::sort(positions.begin(), positions.end(), [](const Vector4d& a, const Vector4d& b) {
      return a.y != b.y ? a.y < b.y : a.x != b.x ? a.x < b.x : a.z < b.z;
    });
    return positions;
  }

  const Vector4d kOwnerAt{10.0, 5.0, -3.0, 0.0};
};

TEST_F(RestResources, KeepsAboutFourFifthsOfEachIngredient) {
  struct Case {
    CostEntry entry;
    std::size_t made;
  };
  // Items and groups round differently. Four fifths of 2 is 1.6, which gives 1 stick but 2 pieces
  // of a group; 3 gives 2.4 and so 2 for both. A single stick, 0.8, still leaves 1. The last row
  // has a count but neither type nor group and leaves nothing.
  const Case cases[] = {
      {{ITEM_STICK, 0, GROUP_NONE, 0}, 0},  {{ITEM_STICK, 1, GROUP_NONE, 0}, 1},
      {{ITEM_STICK, 2, GROUP_NONE, 0}, 1},  {{ITEM_STICK, 3, GROUP_NONE, 0}, 2},
      {{ITEM_STICK, 5, GROUP_NONE, 0}, 4},  {{ITEM_STICK, 10, GROUP_NONE, 0}, 8},
      {{NO_ITEM, 0, GROUP_WOOD, 1}, 1},     {{NO_ITEM, 0, GROUP_WOOD, 2}, 2},
      {{NO_ITEM, 0, GROUP_WOOD, 3}, 2},     {{NO_ITEM, 0, GROUP_METAL, 5}, 4},
      {{NO_ITEM, 0, GROUP_NONE, 4}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.entry.itemType << " x" << c.entry.itemCount << ", group "
                                    << c.entry.group << " x" << c.entry.groupCount);
    Destroyable d = addDestroyable(ITEM_OIL_REFINERY);
    // Each entry goes through both calls. The call whose half of the entry is empty must add
    // nothing, so the total is the other call's result.
    onWorker([&] {
      d.rest->createItemsOfType(c.entry, kOwnerAt);
      d.rest->createItemsOfGroup(c.entry, kOwnerAt);
    });
    frame();
    EXPECT_EQ(looseItems(d.owner).size(), c.made);
    processing->removeAllEntities();
    drain();
  }
}

TEST_F(RestResources, AFelledPalmLeavesTwoSticksAboveItOnce) {
  Destroyable palm = addDestroyable(RECIPE_ONLY_STICKS);
  palm.owner->sendMessage(framework::messages::DestroyedMessage());
  frame();
  const auto items = looseItems(palm.owner);
  ASSERT_EQ(items.size(), 2u);
  for (const auto& item : items) EXPECT_EQ(item->getSceneType(), InventoryFactory::getSceneType(ITEM_STICK));
  // The recipe takes 3 sticks, and 2.4 becomes 2. They lie 0.8 above the owner and 0.2 apart along
  // x, starting one step to the side: x = 10.2 and 10.4 at y = 5.8.
  const std::vector<Vector4d> expected = {kOwnerAt + Vector4d(0.2, 0.8, 0.0, 0.0),
                                          kOwnerAt + Vector4d(0.4, 0.8, 0.0, 0.0)};
  const std::vector<Vector4d> actual = positionsOf(items);
  for (std::size_t i = 0; i < expected.size(); ++i) components_test::expectVector(expected[i], actual[i]);
  EXPECT_TRUE(palm.rest->isDone());
  EXPECT_FALSE(hasComponent(palm.owner, palm.rest)) << "it removes itself after its work";

  // The component has left its owner by now, so the second notice is handed to it directly.
  palm.rest->onDestroyed(framework::messages::DestroyedMessage());
  frame();
  EXPECT_EQ(looseItems(palm.owner).size(), 2u) << "a second notice makes nothing";
}

TEST_F(RestResources, AnOilRefineryStacksItsIngredientsInLayers) {
  Destroyable refinery = addDestroyable(ITEM_OIL_REFINERY, OIL_REFINERY);
  refinery.owner->sendMessage(framework::messages::DestroyedMessage());
  frame();
  const std::vector<Vector4d> positions = positionsOf(looseItems(refinery.owner));
  std::vector<Vector4d> expected;
  // The recipe is 5 fuel, 2 of the metal group and 5 of the wood group, which leaves 4, 2 and 4.
  // Each ingredient gets its own layer, 0.8 above the one before, so y is 5.8, 6.6 and 7.4. The
  // fuel, named by type, spreads along x; the two groups spread along z.
  for (int i = 1; i <= 4; ++i) expected.push_back(kOwnerAt + Vector4d(0.2 * i, 0.8, 0.0, 0.0));
  for (int i = 1; i <= 2; ++i) expected.push_back(kOwnerAt + Vector4d(0.0, 1.6, 0.2 * i, 0.0));
  for (int i = 1; i <= 4; ++i) expected.push_back(kOwnerAt + Vector4d(0.0, 2.4, 0.2 * i, 0.0));
  // Has to be an ASSERT, since the loop below indexes both lists up to the expected size.
  ASSERT_EQ(positions.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    components_test::expectVector(expected[i], positions[i]);
  }
}

TEST_F(RestResources, OnlyAStartObjectAnnouncesItsEndAndBeforeAnyItem) {
  for (unsigned sceneType : {static_cast<unsigned>(START_OBJECT), static_cast<unsigned>(PALM)}) {
    SCOPED_TRACE(sceneType);
    log.watch<framework::messages::RestResourcesDestroyedMessage>(processing->getDispatcher(), "bus");
    // -1 means that no item has been made yet. The creator below replaces it once, at the first
    // item, with the number of announcements heard by then, so 1 proves that the announcement came
    // first and 0 that there was none.
    std::atomic<int> announcedBeforeItem{-1};
    const auto noting = [this, &announcedBeforeItem](std::uint32_t type, double, const Vector4d& at) {
      if (announcedBeforeItem.load() < 0)
        announcedBeforeItem = static_cast<int>(log.count<framework::messages::RestResourcesDestroyedMessage>("bus"));
      return createStandInItem(type, at);
    };
    // Declared after the counter and the creator that refers to it, so it is destroyed before them
    // at the end of each pass.
    const InstalledEntityKinds kinds(
        makeEntityKinds({[&](EntityKinds& k) { k.add(EntityKindEntry(PLAIN_ITEM).withItem(ITEM_STICK, noting)); }}));
    Destroyable d = addDestroyable(RECIPE_ONLY_STICKS, sceneType);
    d.owner->sendMessage(framework::messages::DestroyedMessage());
    const bool startObject = sceneType == START_OBJECT;
    // No frame is run before these checks: the announcement and the creator's call are expected by
    // the time sendMessage returns, and only joining the world waits for a frame.
    EXPECT_EQ(log.count<framework::messages::RestResourcesDestroyedMessage>("bus"), startObject ? 1u : 0u);
    EXPECT_EQ(announcedBeforeItem.load(), startObject ? 1 : 0);
    log.stop();
    processing->removeAllEntities();
    drain();
  }
}

TEST_F(RestResources, WithoutAnItemTypeItOnlySaysSoAndStays) {
  testsupport::LogCapture lines;
  Destroyable d = addDestroyable(NO_ITEM);
  // Two notices show that the component does not count itself as done here: it stays on its owner
  // and logs again, so the count goes from 1 to 2.
  for (int notice = 1; notice <= 2; ++notice) {
    d.owner->sendMessage(framework::messages::DestroyedMessage());
    frame();
    // The 14 is the scene type of PALM, which addDestroyable uses by default.
    EXPECT_EQ(lines.count({"[debug] ", "No m_InventoryItemType in RestResourceComponent! SceneType:14"}),
              static_cast<std::size_t>(notice));
  }
  EXPECT_EQ(lines.count({"[debug] ", "Destroyed item with RestResourcesComponent: 14"}), 2u);
  EXPECT_TRUE(looseItems(d.owner).empty());
  EXPECT_FALSE(d.rest->isDone());
  EXPECT_TRUE(hasComponent(d.owner, d.rest));
}

TEST_F(RestResources, LooseItemsTurnOldAndLeaveTheWorldAfterTheirTime) {
  Destroyable palm = addDestroyable(RECIPE_ONLY_STICKS);
  palm.owner->sendMessage(framework::messages::DestroyedMessage());
  frame();  // the sticks join at kStart
  const auto sticks = looseItems(palm.owner);
  ASSERT_EQ(sticks.size(), 2u);
  for (const auto& stick : sticks) {
    log.watch<framework::messages::OldAgeMessage>(stick, "stick");
    EXPECT_NE(stick->getComponent<framework::component::OldAgeComponent>(), nullptr);
  }
  // The sticks joined at kStart. At 120.9 their age truncates to 120 and nothing is sent yet; at
  // 121.0 each stick gets its message.
  frameAt(120.9);
  EXPECT_EQ(log.count<framework::messages::OldAgeMessage>("stick"), 0u);
  frameAt(121.0);
  EXPECT_EQ(log.count<framework::messages::OldAgeMessage>("stick"), 2u);
  // Old sticks stay for five more seconds after the message at 121.0: 4.9 have passed here, and
  // exactly 5 at 126.0, when they are gone.
  frameAt(125.9);
  EXPECT_EQ(looseItems(palm.owner).size(), 2u);
  frameAt(126.0);
  EXPECT_TRUE(looseItems(palm.owner).empty());
}

}  // namespace rest_resources_test
