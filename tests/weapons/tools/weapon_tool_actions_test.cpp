// What each hand tool does on an action, when let go and when stored.
#include <gtest/gtest.h>

#include <string>

#include "framework/PhysicsComponent.h"
#include "framework/components/PlayerIsOwnerComponent.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/items/plants/FoodPalm.h"
#include "tests/weapons/tools/ToolTestSupport.h"

namespace weapon_tool_actions_test {

using namespace toolstest;

// Each test puts real tools into the fixture's started world, sends them messages, and judges them
// by what is left behind: entities still listed, messages logged under "tool", edits counted by
// the holder. The messages are not all handled on the sending thread, so a test runs frame() or
// drain() before it checks anything. The log gathers over a whole test, and a test that reads it
// for one tool after another has to clear it in between.
class ToolActions : public ToolFixture {
 protected:
  // Counts by interface, so a highlight is found whatever its concrete class is.
  int selectables(const std::shared_ptr<framework::Entity>& entity) {
    int n = 0;
    for (const auto& c : entity->getComponents())
      if (dynamic_cast<grelk::ViewRaySelectable*>(c.get())) ++n;
    return n;
  }
  // Counts the components themselves, since getBody() gives back one body and would not show a
  // second.
  int bodies(const std::shared_ptr<framework::Entity>& entity) {
    int n = 0;
    for (const auto& c : entity->getComponents())
      if (dynamic_cast<framework::component::PhysicsComponent*>(c.get())) ++n;
    return n;
  }
  // Every tool from addTool is watched under the same label, so these are the sounds of all of
  // them since the last clear.
  std::vector<std::string> sounds() {
    std::vector<std::string> names;
    for (const auto& m : log.of<fm::SoundMessage>("tool")) names.push_back(m.getSoundName());
    return names;
  }
};

TEST_F(ToolActions, TheAxeFellsAPalmIntoSticks) {
  const auto palm = grelk::createHealthyFoodPalm(Vector4d(6.0, 1.0, 6.0, 0.0), processing, true);
  addEntity(palm);
  // Taken before the axe strikes, so that plain items already in the world do not count as sticks.
  const int itemsBefore = countOfType(grelk::PLAIN_ITEM);
  const auto axe = addTool(&grelk::createAxeTool);

  axe->sendMessage(fm::ToolActionOnEntityMessage(palm));
  frame();

  EXPECT_FALSE(listed(palm));
  EXPECT_EQ(std::vector<std::string>{grelk::assets::soundWoodCut}, sounds());
  // A felled healthy palm leaves its recipe, three sticks, of which a count
  // above two gives back four fifths: two sticks.
  const auto sticks = entitiesOfType(grelk::PLAIN_ITEM);
  // The list holds every plain item in the world, so the earlier count is added: four fifths of
  // three is 2.4, which leaves two new ones.
  EXPECT_EQ(itemsBefore + 2, static_cast<int>(sticks.size()));
}

TEST_F(ToolActions, TheDrillDestroysAnythingButTerrainAtOnceAndTheOtherToolsNothing) {
  struct Case {
    std::shared_ptr<grelk::WeaponTool> (*create)(const Vector4d&);
    bool destroys;
    std::string sound;
  };
  for (const Case& c : {Case{&grelk::createDrillTool, true, grelk::assets::soundDigMetal},
                        Case{&grelk::createAxeTool, true, grelk::assets::soundWoodCut},
                        Case{&grelk::createBombGunTool, false, ""}, Case{&grelk::createCannonTool, false, ""},
                        Case{&grelk::createDirtBombTool, false, ""}}) {
    // Each round uses the labels "target" and "tool" again; without this the drill's messages
    // would be counted for the axe and the tools after it.
    log.clear();
    const auto target = makeEntity(Vector4d(1.0, 1.0, 1.0, 0.0));
    // Gives the target a kind that is not terrain, so the drill destroys it instead of digging.
    target->setSceneType(grelk::OIL_REFINERY);
    log.watch<fm::DestroyedMessage>(target, "target");
    addEntity(target);
    const auto tool = addTool(c.create);
    // No interval: the tool came up in this very frame's time.
    tool->sendMessage(fm::ToolActionOnEntityMessage(target));
    frame();
    EXPECT_EQ(c.destroys, !listed(target)) << tool->getSceneType();
    EXPECT_EQ(c.destroys ? 1u : 0u, log.count<fm::DestroyedMessage>("target")) << tool->getSceneType();
    // The check for an empty list comes first because front() on an empty vector is undefined.
    EXPECT_EQ(c.destroys, !sounds().empty() && sounds().front() == c.sound) << tool->getSceneType();
    // Both leave before the next round, including a target that its tool did not destroy.
    processing->removeEntity(target);
    processing->removeEntity(tool);
    frame();
  }
}

// The clock stands still between the two actions, so two requests show that no interval holds the
// cannon back.
TEST_F(ToolActions, TheCannonAsksThePlayersInventoryForADirtBombEveryTime) {
  log.watch<grelk::LaunchItemMessage>(player, "player");
  const auto cannon = addTool(&grelk::createCannonTool, Vector4d(2.0, 3.0, 4.0, 0.0));
  cannon->sendMessage(fm::ToolActionMessage());
  cannon->sendMessage(fm::ToolActionMessage());
  drain();  // the tool acts on "ProcessingWorker"
  const auto asked = log.of<grelk::LaunchItemMessage>("player");
  // Stops the test here if a request is lost, before asked[0] is read.
  ASSERT_EQ(2u, asked.size());
  EXPECT_EQ(grelk::ITEM_DIRT_BOMB, asked[0].getItemType());
  expectVector(Vector4d(2.0, 3.0, 4.0, 0.0), asked[0].getPosition());
  EXPECT_DOUBLE_EQ(60.0, asked[0].getSpeed());
}

TEST_F(ToolActions, TheBlueEyeShootsABlueCornAlongTheViewAndRecoils) {
  // The fixture's view source reads this member whenever it is asked, so it has to be set before
  // the action.
  view = Vector4d(1.0, 0.0, 0.0, 0.0);
  const auto eye = addTool(&grelk::createBlueEyeTool, Vector4d(2.0, 3.0, 4.0, 0.0));
  eye->sendMessage(fm::ToolActionMessage());
  frame();

  const auto corns = entitiesOfType(grelk::BOMB_BLUE);
  ASSERT_EQ(1u, corns.size());
  // Two view units ahead of the tool, flying on along the view.
  EXPECT_GE(corns[0]->getPosition().x, 4.0 - 1e-6);
  // The view has no z part, so z stays at the tool's 4. Along x the corn may already have flown on
  // during the frame, so that check only sets a lower bound of 2 + 2 * 1 = 4.
  EXPECT_NEAR(4.0, corns[0]->getPosition().z, 1e-6);
  EXPECT_NE(nullptr, corns[0]->getComponent<framework::component::PlayerIsOwnerComponent>());
  EXPECT_EQ(std::vector<std::string>{grelk::assets::soundBlueEye}, sounds());
  const auto recoil = log.of<fm::PlaceBodyMessage>("tool");
  ASSERT_EQ(1u, recoil.size());
  // The recoil is a thousandth of the view against its direction: 2 - 0.001 * 1 = 1.999.
  expectVector(Vector4d(1.999, 3.0, 4.0, 0.0), recoil[0].getVector());
}

TEST_F(ToolActions, TheDirtBombToolHasNoActionOfItsOwn) {
  const auto tool = addTool(&grelk::createDirtBombTool);
  const auto target = makeEntity();
  addEntity(target);
  // Ten seconds are far beyond the intervals of the gun and the drill, so a wait that is still
  // running cannot be why nothing happens.
  clock.set(kStart + 10.0);
  tool->sendMessage(fm::ToolActionMessage());
  tool->sendMessage(fm::ToolSecondActionMessage());
  tool->sendMessage(fm::ToolActionOnEntityMessage(target));
  frame();
  EXPECT_TRUE(listed(target));
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(0, edits->atAim.load());
  EXPECT_EQ(0, countOfType(grelk::CORN));
}

// The drill edits through the one who holds it; held by nobody, it edits
// nothing and its 100 ms start again only when it digs.
TEST_F(ToolActions, TheDrillEditsThroughItsHolderAndNotWithoutOne) {
  const auto drill = addTool(&grelk::createDrillTool);
  // addTool has already handed over the counting holder, so it is taken away again.
  drill->setHolder({});
  atMilliseconds(100);
  drill->sendMessage(fm::ToolSecondActionMessage());
  frame();
  EXPECT_EQ(0, edits->atAim.load());

  drill->setHolder(edits);
  // The clock still stands at 100 ms. This action passes only because the one without a holder
  // left the last use alone.
  drill->sendMessage(fm::ToolSecondActionMessage());
  frame();
  EXPECT_EQ(1, edits->atAim.load()) << "the 100 ms had run: the holder fills";
}

TEST_F(ToolActions, PlacingTwiceReusesTheBodyAndStoringTakesEveryHighlight) {
  const auto drill = addTool(&grelk::createDrillTool);
  // Stored before it was ever let go, while the tool has no body yet.
  drill->sendMessage(grelk::TakenIntoInventoryMessage());
  drain();
  EXPECT_EQ(0u, log.count<fm::DeactivateBodyMessage>("tool")) << "never placed: no body to take out";

  drill->sendMessage(fm::LetGoAtMessage(Vector4d(7.0, 2.0, 7.0, 0.0)));
  frame();
  const auto body = drill->getBody();
  ASSERT_NE(nullptr, body);
  const auto moved = log.of<fm::PlaceBodyMessage>("tool");
  ASSERT_EQ(1u, moved.size());
  expectVector(Vector4d(7.0, 2.0, 7.0, 0.0), moved[0].getVector());

  // A different place on purpose: a second PlaceBodyMessage would show in the count below, which
  // stays at one.
  drill->sendMessage(fm::LetGoAtMessage(Vector4d(9.0, 2.0, 9.0, 0.0)));
  frame();
  EXPECT_EQ(body, drill->getBody());
  EXPECT_EQ(1, bodies(drill));
  EXPECT_EQ(1u, log.count<fm::PlaceBodyMessage>("tool")) << "the body is put back where it is, not moved";
  EXPECT_EQ(1u, log.count<fm::ReleasedMessage>("tool"));
  EXPECT_EQ(2, selectables(drill));

  drill->sendMessage(grelk::TakenIntoInventoryMessage());
  frame();
  // The two placings left two highlights; storing has to take both, not just the first it finds.
  EXPECT_EQ(0, selectables(drill));
  EXPECT_EQ(1u, log.count<fm::DeactivateBodyMessage>("tool"));
  EXPECT_EQ(body, drill->getBody()) << "the tool keeps its body while stored";
}

// Checks each pairing from both ends: the item type must lead to the scene type, and the scene
// type back to the item type.
TEST_F(ToolActions, TheToolTablesMakeTheRealTools) {
  struct Row {
    grelk::InventoryItemType itemType;
    unsigned sceneType;
  };
  for (const Row& row : {Row{grelk::ITEM_BOMB_GUN, grelk::BOMB_GUN}, Row{grelk::ITEM_BLUE_EYE, grelk::WEAPON_BLUE_EYE},
                         Row{grelk::ITEM_AXE, grelk::AXE}, Row{grelk::ITEM_DRILL, grelk::DRILL},
                         Row{grelk::ITEM_CANNON, grelk::CANNON}}) {
    EXPECT_TRUE(grelk::hasFullItemCreator(row.itemType)) << row.itemType;
    const auto made = grelk::getItemCreator(row.itemType)(row.itemType, 0.0, Vector4d());
    const auto tool = std::dynamic_pointer_cast<grelk::WeaponTool>(made);
    ASSERT_NE(nullptr, tool) << row.itemType;
    EXPECT_EQ(row.sceneType, tool->getSceneType());
    const auto spawned = std::dynamic_pointer_cast<grelk::WeaponTool>(grelk::spawnEntityBySceneType(row.sceneType, Vector4d()));
    ASSERT_NE(nullptr, spawned) << row.sceneType;
    EXPECT_EQ(row.itemType, spawned->getItemType());
  }
  // Checked apart from the rows, through the scene type alone.
  const auto dirtTool =
      std::dynamic_pointer_cast<grelk::WeaponTool>(grelk::spawnEntityBySceneType(grelk::DIRT_BOMB_TOOL, Vector4d()));
  ASSERT_NE(nullptr, dirtTool);
  EXPECT_EQ(grelk::ITEM_DIRT_BOMB, dirtTool->getItemType());
  EXPECT_EQ(grelk::DIRT_BOMB_TOOL, dirtTool->getSceneType());
}

}  // namespace weapon_tool_actions_test
