// The inventory's answers and the uses of its items on a started
// processing: paying a recipe, the item and craft questions, consuming and
// eating, throwing, dropping and planting, dirt bombs and scattering a
// destroyed holder's contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/components/PlayerIsOwnerComponent.h"
#include "framework/components/Pickable.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "framework/rendering/Model.h"
#include "game/items/BombLaunch.h"
#include "game/items/PlayerAimPoint.h"
#include "tests/items/InventoryComponentFixture.h"
#include "tests/support/LogCapture.h"

namespace inventory_use_test {

using namespace itemstest;

// The types these tests eat, plant, shoot or throw: items whose classes
// come with other modules. Here they are plain items that carry one
// component, so that a tool of theirs counts as alive in the hand.
const InventoryItemType kTestItemTypes[] = {ITEM_BANANA, ITEM_FUEL, ITEM_PALM_SAPLING, ITEM_DIRT_BOMB};

EntityPtr makeTestItem(std::uint32_t type, const Vector4d& position) {
  auto item = std::make_shared<InventoryEntity>(position, type, std::make_shared<framework::Model>("models/test.obj"),
                                                Vector4d(1, 1, 1), Vector4d(1, 1, 1), nullptr);
  item->setSceneType(static_cast<std::uint32_t>(InventoryFactory::getSceneType(type)));
  item->addComponent(std::make_shared<framework::component::Pickable>(item));
  return item;
}

// The owner's inventory under test with two outside hooks replaced: the bomb launcher only records
// its calls, and the view direction is fixed. The tests send messages to the owner, then compare
// the inventory, the message log and the recorded launches.
class InventoryUseTest : public InventoryComponentFixture {
 protected:
  void SetUp() override {
    InventoryComponentFixture::SetUp();
    std::vector<KindRegistration> own;
    for (InventoryItemType type : kTestItemTypes)
      own.push_back(ownItem(type, [](std::uint32_t t, double, const Vector4d& at) { return makeTestItem(t, at); }));
    installKinds(own);
    setBombLauncher([this](const EntityPtr& bomb, const Vector4d& origin, double speed) {
      launches.push_back({bomb, origin, speed});
    });
    // Not of length 1: the throw test expects (0, 0, 1), which shows that the push uses the
    // direction alone.
    setPlayerViewDirectionSource([](const framework::Entity&) { return Vector4d(0.0, 0.0, 2.0); });
  }
  void dropHandles() override {
    // Both hooks are set through free functions and would stay set after the test, and the
    // launcher captures this fixture, so they are taken back before it goes. The launches hold
    // entities and let go of them before the base class drops its own handles.
    setBombLauncher(nullptr);
    setPlayerViewDirectionSource(nullptr);
    launches.clear();
    InventoryComponentFixture::dropHandles();
  }

  // Asked of the component each time, since several tests call makeOwner in a loop and must not go
  // on reading the previous owner's inventory.
  std::shared_ptr<InventoryData> data() const { return inventory->getInventoryData(); }
  // The answer of a request that carries a reply without a worker: it is
  // there when the send returns, or the test fails.
  template <class Request, class... Args>
  bool ask(Args... args) {
    // The reply writes to these locals by reference, so it must come before sendMessage returns.
    // The counter catches an answer that is missing or given twice.
    int answers = 0;
    bool answer = false;
    owner->sendMessage(Request(args..., InventoryAnswer([&](bool value) {
                                 ++answers;
                                 answer = value;
                               })));
    EXPECT_EQ(1, answers) << "a request is answered exactly once";
    return answer;
  }
  // The selected slot's item in hand, brought up by a frame.
  EntityPtr holdSlot(std::int32_t slot) {
    // Slots are counted from 1 here, while removeFromSlot counts entries from 0. The tool is read
    // only after the frame, since that is what brings it up.
    select(slot);
    frame();
    EntityPtr tool = inventory->getCurrentTool();
    EXPECT_TRUE(tool);
    EXPECT_TRUE(inventory->isToolAlive());
    return tool;
  }
  void watchEffects() {
    log.watch<fm::AddFuelMessage>(owner, "owner");
    log.watch<fm::HealMessage>(owner, "owner");
    log.watch<fm::AddStrengthMessage>(owner, "owner");
  }
  std::vector<std::string> soundsOfOwner() const {
    std::vector<std::string> out;
    for (const auto& m : log.of<fm::SoundMessage>("owner"))
      out.push_back(m.getSoundName() + "/" + std::to_string(m.getMinimumInterval()));
    return out;
  }

  struct Launch {
    EntityPtr bomb;
    Vector4d origin;
    double speed;
  };
  std::vector<Launch> launches;
};

TEST_F(InventoryUseTest, ARecipeIsPaidWholeOrNotAtAll) {
  // Below the price of 4 the 3 bananas all stay; at 4 none are left; at 6 the 2 that are not
  // needed remain.
  struct Case {
    std::uint32_t rottenBananas;
    bool paid;
    std::uint32_t left;
  };
  // The fuel barrel's recipe is 4 rotten bananas.
  for (const Case& c : {Case{3, false, 3}, Case{4, true, 0}, Case{6, true, 2}}) {
    SCOPED_TRACE(c.rottenBananas);
    makeOwner(PLAYER, 10);
    ASSERT_EQ(c.rottenBananas, data()->add(c.rottenBananas, ITEM_ROTTEN_BANANA));
    EXPECT_EQ(c.paid, ask<RemoveCostFromInventory>(InventoryFactory::getCost(ITEM_FUEL)));
    EXPECT_EQ(c.left, data()->countOfType(ITEM_ROTTEN_BANANA));
  }
}

TEST_F(InventoryUseTest, TheCraftQuestionFollowsWhatTheInventoryCanPay) {
  makeOwner(PLAYER, 10);
  EXPECT_FALSE(ask<CanBuildAnythingMessage>());
  data()->add(4, ITEM_ROTTEN_BANANA);
  EXPECT_TRUE(ask<CanBuildAnythingMessage>()) << "four rotten bananas make fuel";
  // Paying uses up the four bananas, so the same question has to turn back to no: the answer
  // follows the current contents.
  ASSERT_TRUE(ask<RemoveCostFromInventory>(InventoryFactory::getCost(ITEM_FUEL)));
  EXPECT_FALSE(ask<CanBuildAnythingMessage>());
}

TEST_F(InventoryUseTest, ConsumingATypeTakesOneItemAndGivesItsEffect) {
  makeOwner(PLAYER, 10);
  watchEffects();
  data()->add(1, ITEM_FUEL);
  data()->add(2, ITEM_BANANA);
  EXPECT_TRUE(ask<HasItemsInInventoryMessage>(static_cast<std::int32_t>(ITEM_FUEL)));
  // Drops what filling the inventory logged, so that the single total read below belongs to the
  // consumption.
  log.clear();
  owner->sendMessage(UseItemOfTypeMessage(1, ITEM_FUEL));
  EXPECT_FALSE(ask<HasItemsInInventoryMessage>(static_cast<std::int32_t>(ITEM_FUEL)));
  const auto fuel = log.of<fm::AddFuelMessage>("owner");
  ASSERT_EQ(1u, fuel.size());
  EXPECT_DOUBLE_EQ(20.0, fuel[0].getAmount());
  // One total was reported, taken after the fuel had gone: only the 2 bananas count.
  EXPECT_EQ(std::vector<std::int32_t>{2}, totals());

  // The count is not read: each message uses one item.
  log.clear();
  owner->sendMessage(UseItemOfTypeMessage(5, ITEM_BANANA));
  EXPECT_EQ(1u, data()->countOfType(ITEM_BANANA));
  EXPECT_EQ(1u, log.count<fm::HealMessage>("owner"));

  // A type that is not stored changes nothing and reports nothing.
  log.clear();
  owner->sendMessage(UseItemOfTypeMessage(1, ITEM_SUGAR));
  EXPECT_EQ(0u, log.size());
}

TEST_F(InventoryUseTest, ItemsConsumedFromManyThreadsGiveOneEffectPerItemTaken) {
  makeOwner(PLAYER, 10);
  // Atomic because the handler can run in either of the sending threads.
  std::atomic<int> heals{0};
  auto counter = owner->getDispatcher().connect<fm::HealMessage>([&](const fm::HealMessage&) { ++heals; });
  constexpr std::uint32_t kBananas = 10;
  ASSERT_EQ(kBananas, data()->add(kBananas, ITEM_BANANA));
  // Twice as many requests as bananas, from two threads at once.
  auto eatAll = [&] {
    // Only a removal that really took an item may give an effect. Checking the count first and
    // removing afterwards would let both threads heal on the same last banana, and the 20 requests
    // could give more than 10 heals.
    for (std::uint32_t i = 0; i < kBananas; ++i) owner->sendMessage(UseItemOfTypeMessage(1, ITEM_BANANA));
  };
  std::thread first(eatAll);
  std::thread second(eatAll);
  first.join();
  second.join();
  counter.disconnect();
  EXPECT_EQ(0u, data()->countOfType(ITEM_BANANA));
  EXPECT_EQ(static_cast<int>(kBananas), heals.load());
}

TEST_F(InventoryUseTest, EatingTheToolInHand) {
  struct Case {
    const char* what;
    InventoryItemType type;
    std::uint32_t stored;
    bool emptiedMeanwhile;
    std::size_t heals;
    std::uint32_t left;
    bool nextInHand;
  };
  // The stored and left counts are of the tested type alone; the stone in slot 1 isn't among them.
  // With 2 bananas, eating takes one, leaves 1 and puts the next in the hand; a stick gives no
  // heal and stays.
  const Case cases[] = {
      {"a stick is not eaten", ITEM_STICK, 2, false, 0, 2, false},
      {"the last banana leaves hand and slot empty", ITEM_BANANA, 1, false, 1, 0, false},
      {"the next banana comes into the hand", ITEM_BANANA, 2, false, 1, 1, true},
      {"a banana whose slot was emptied meanwhile is not eaten", ITEM_BANANA, 1, true, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeOwner(PLAYER, 10);
    watchEffects();
    // Slot 2: slot 1 holds a stone.
    data()->add(1, ITEM_STONE);
    data()->add(c.stored, c.type);
    const EntityPtr tool = holdSlot(2);
    // Index 1 is slot 2. The tool is still in hand, but nothing in the inventory backs it any
    // more, so the request has to give no heal, no sound and no change of tool.
    if (c.emptiedMeanwhile) data()->removeFromSlot(c.stored, 1);
    log.clear();
    owner->sendMessage(fm::UseItemMessage());
    EXPECT_EQ(c.heals, log.count<fm::HealMessage>("owner"));
    EXPECT_EQ(c.left, data()->countOfType(c.type));
    const bool eaten = c.heals != 0;
    EXPECT_EQ(eaten ? std::vector<std::string>{"audio/eating_apple.wav/300"} : std::vector<std::string>{},
              soundsOfOwner());
    const EntityPtr now = inventory->getCurrentTool();
    if (eaten) {
      EXPECT_TRUE(gone(tool)) << "the eaten tool leaves the world";
      EXPECT_EQ(c.nextInHand, now != nullptr);
      if (now) {
        EXPECT_NE(tool, now);
      }
    } else {
      EXPECT_EQ(tool, now) << "nothing eaten: the tool stays in hand";
    }
    EXPECT_EQ(2, inventory->getSelectedSlot());
  }
}

TEST_F(InventoryUseTest, TwoThreadsEatingTheLastBananaAtOnceEatItOnce) {
  makeOwner(PLAYER, 10);
  std::atomic<int> heals{0};
  auto counter = owner->getDispatcher().connect<fm::HealMessage>([&](const fm::HealMessage&) { ++heals; });
  data()->add(1, ITEM_BANANA);
  // Both threads may find the same tool in hand with one banana stored. The heal must depend on
  // who gets that item, not on the tool being there when the message arrives.
  holdSlot(1);
  auto eat = [&] { owner->sendMessage(fm::UseItemMessage()); };
  std::thread first(eat);
  std::thread second(eat);
  first.join();
  second.join();
  counter.disconnect();
  EXPECT_EQ(1, heals.load());
  EXPECT_EQ(0u, data()->countOfType(ITEM_BANANA));
  EXPECT_FALSE(inventory->getCurrentTool());
}

TEST_F(InventoryUseTest, ThrowingTheToolPushesItAlongTheViewAndTakesTheNextOne) {
  makeOwner(PLAYER, 10);
  Gamestate::get().setPlayer(owner);
  data()->add(2, ITEM_BANANA);
  log.watch<RefreshToolMessage>(owner, "owner");
  const EntityPtr tool = holdSlot(1);
  log.watch<fm::MassMessage>(tool, "tool");
  log.watch<fm::VelocityMessage>(tool, "tool");
  log.clear();
  // The point in the message doesn't steer the push: the expected vector is the view direction (0,
  // 0, 2) brought to length 1, with the strength in the separate factor 3.5.
  owner->sendMessage(fm::LetGoAtMessage(Vector4d(9.0, 9.0, 9.0)));
  EXPECT_EQ(1u, data()->countOfType(ITEM_BANANA));
  const auto mass = log.of<fm::MassMessage>("tool");
  ASSERT_EQ(1u, mass.size());
  EXPECT_DOUBLE_EQ(10.0, mass[0].getMass());
  const auto push = log.of<fm::VelocityMessage>("tool");
  ASSERT_EQ(1u, push.size());
  EXPECT_DOUBLE_EQ(3.5, push[0].getFactor());
  components_test::expectVector(Vector4d(0.0, 0.0, 1.0), push[0].getVector());
  EXPECT_EQ(std::vector<std::string>{"audio/food_drop.wav/200"}, soundsOfOwner());
  // The throw itself leads to one refresh request, and the second banana is in hand without a new
  // selection or a frame from the test.
  EXPECT_EQ(1u, log.count<RefreshToolMessage>("owner"));
  const EntityPtr next = inventory->getCurrentTool();
  EXPECT_TRUE(next && next != tool) << "the next banana is in hand";
  // Lets queued work finish first, so that a delayed removal of the tool would show.
  drain();
  EXPECT_TRUE(listed(tool)) << "the thrown banana stays in the world";

  // With nothing in hand a throw report only asks for the next item.
  owner->sendMessage(fm::DeactivateAllToolsMessage(true, false));
  log.clear();
  // The banana still stored isn't spent: a throw report takes an item only when a tool was in
  // hand.
  owner->sendMessage(fm::LetGoAtMessage(Vector4d()));
  EXPECT_EQ(1u, data()->countOfType(ITEM_BANANA));
  EXPECT_EQ(1u, log.count<RefreshToolMessage>("owner"));
  EXPECT_TRUE(soundsOfOwner().empty());
}

TEST_F(InventoryUseTest, LettingGoOfTheToolPlantsShootsOrDropsIt) {
  struct Case {
    const char* what;
    InventoryItemType type;
    bool plants;
    bool shoots;
    bool dropSound;
  };
  // Each of these types goes its own way. The sapling is told to plant, the bomb goes to the
  // launcher, and the stick simply drops, the only one of the three with the drop sound.
  const Case cases[] = {
      {"palm sapling", ITEM_PALM_SAPLING, true, false, false},
      {"dirt bomb", ITEM_DIRT_BOMB, false, true, false},
      {"stick", ITEM_STICK, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeOwner(PLAYER, 10);
    launches.clear();
    data()->add(2, c.type);
    const EntityPtr tool = holdSlot(1);
    log.watch<fm::PlantMessage>(tool, "tool");
    log.watch<fm::LetGoMessage>(tool, "tool");
    log.clear();
    owner->sendMessage(fm::LetGoMessage(tool));
    EXPECT_EQ(1u, data()->countOfType(c.type));
    EXPECT_EQ(1u, log.count<fm::LetGoMessage>("tool")) << "the report goes on to the tool";
    const auto plants = log.of<fm::PlantMessage>("tool");
    ASSERT_EQ(c.plants ? 1u : 0u, plants.size());
    if (c.plants) {
      EXPECT_EQ(owner, plants[0].getEntity());
    }
    ASSERT_EQ(c.shoots ? 1u : 0u, launches.size());
    if (c.shoots) {
      EXPECT_EQ(tool, launches[0].bomb);
      components_test::expectVector(Vector4d(), launches[0].origin);
      // Letting go by hand uses a speed of its own, 30; a launch request brings its speed along.
      EXPECT_DOUBLE_EQ(30.0, launches[0].speed);
      frame();  // a component added to a started entity joins it on its next frame
      EXPECT_TRUE(tool->getComponent<framework::component::PlayerIsOwnerComponent>());
    }
    EXPECT_EQ(c.dropSound ? std::vector<std::string>{"audio/food_drop.wav/200"} : std::vector<std::string>{},
              soundsOfOwner());
    // Unlike a throw, letting go doesn't fetch the next item, though one is still stored.
    EXPECT_FALSE(inventory->getCurrentTool()) << "the hand stays empty until the next selection";
    drain();
    EXPECT_TRUE(listed(tool)) << "the tool stays in the world";
  }
}

TEST_F(InventoryUseTest, TheCannonShootsOnlyDirtBombsOutOfTheInventory) {
  makeOwner(PLAYER, 10);
  data()->add(2, ITEM_DIRT_BOMB);
  data()->add(1, ITEM_FIRE_BOMB);
  const Vector4d origin(4.0, 5.0, 6.0);
  struct Case {
    InventoryItemType asked;
    std::size_t launched;
    std::uint32_t bombsLeft;
  };
  // The four requests run on one inventory, so each bombsLeft starts from the case before: the
  // fire bomb request leaves 2, two dirt bomb requests bring it to 1 and 0, and the last finds
  // nothing to launch.
  for (const Case& c : {Case{ITEM_FIRE_BOMB, 0, 2}, Case{ITEM_DIRT_BOMB, 1, 1}, Case{ITEM_DIRT_BOMB, 1, 0},
                        Case{ITEM_DIRT_BOMB, 0, 0}}) {
    SCOPED_TRACE(c.asked);
    launches.clear();
    log.clear();
    owner->sendMessage(LaunchItemMessage(c.asked, origin, 60.0));
    EXPECT_EQ(c.bombsLeft, data()->countOfType(ITEM_DIRT_BOMB));
    EXPECT_EQ(1u, data()->countOfType(ITEM_FIRE_BOMB));
    ASSERT_EQ(c.launched, launches.size());
    // Every dirt bomb request reports the count, found or not.
    EXPECT_EQ(c.asked == ITEM_DIRT_BOMB ? 1u : 0u, totals().size());
    if (c.launched) {
      const EntityPtr bomb = launches[0].bomb;
      components_test::expectVector(origin, launches[0].origin);
      EXPECT_DOUBLE_EQ(60.0, launches[0].speed);
      frame();  // a component added to a started entity joins it on its next frame
      EXPECT_TRUE(bomb->getComponent<framework::component::PlayerIsOwnerComponent>());
      EXPECT_TRUE(listed(bomb)) << "the bomb flies in the world";
    }
  }
}

TEST_F(InventoryUseTest, WithoutTheThrowerABombStillLeavesTheInventoryAndTheLogSaysSoOnce) {
  makeOwner(PLAYER, 10);
  setBombLauncher(nullptr);
  // The report is made once and remembered beyond a single test. Without this reset an earlier
  // test that had triggered it would leave nothing to count here.
  forgetMissingLauncherReport();
  data()->add(2, ITEM_DIRT_BOMB);
  testsupport::LogCapture logged;
  // The bomb is taken each time although nothing can throw it; only the warning is held to one for
  // both requests.
  for (std::uint32_t left : {1u, 0u}) {
    SCOPED_TRACE(left);
    owner->sendMessage(LaunchItemMessage(ITEM_DIRT_BOMB, Vector4d(), 60.0));
    EXPECT_EQ(left, data()->countOfType(ITEM_DIRT_BOMB));
  }
  EXPECT_EQ(1u, logged.count({"[warn ] ", "bomb thrower is missing"}));
  EXPECT_TRUE(launches.empty());
}

TEST_F(InventoryUseTest, ADestroyedHolderScattersItsItemsInRowsAndKeepsNone) {
  makeOwner(kOtherOwner, 4);
  owner->sendMessage(fm::PositionMessage(Vector4d(10.0, 20.0, 30.0)));
  const Vector4d at = owner->getPosition();
  data()->add(3, ITEM_BANANA);
  data()->add(2, ITEM_STICK);
  // Scattered items are recognised as the entities that weren't there before, since the scattering
  // hands out no list.
  const auto before = processing->getEntityList();
  owner->sendMessage(fm::DestroyedMessage());
  frame();
  std::vector<Vector4d> bananas;
  std::vector<Vector4d> sticks;
  for (const EntityPtr& e : processing->getEntityList()) {
    if (std::find(before.begin(), before.end(), e) != before.end()) continue;
    const auto item = std::dynamic_pointer_cast<InventoryEntity>(e);
    ASSERT_TRUE(item);
    (item->getItemType() == ITEM_BANANA ? bananas : sticks).push_back(item->getPosition());
  }
  struct Row {
    const char* what;
    const std::vector<Vector4d>& found;
    double height;
    std::vector<double> xs;
  };
  // Items of a type lie 0.2 apart along x, starting half the row's width before the holder: 3
  // bananas start 3 * 0.2 / 2 = 0.3 before it, 2 sticks 0.2. Each type has a row of its own, here
  // at heights 0.2 and 0.4 above the holder.
  for (const Row& row : {Row{"bananas", bananas, at.y + 0.2, {at.x - 0.3, at.x - 0.1, at.x + 0.1}},
                         Row{"sticks", sticks, at.y + 0.4, {at.x - 0.2, at.x}}}) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(row.xs.size(), row.found.size());
    std::vector<double> xs;
    for (const Vector4d& p : row.found) {
      EXPECT_NEAR(row.height, p.y, 1e-9);
      EXPECT_NEAR(at.z, p.z, 1e-9);
      xs.push_back(p.x);
    }
    // The order in the entity list isn't part of the rule, so the positions are sorted before they
    // are compared.
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(row.xs[i], xs[i], 1e-9);
  }
  EXPECT_EQ(0u, data()->countAll()) << "what lies in the world is no longer stored";
}

// A second holder with an inventory of its own (a catapult, say), joined to
// the same processing.
class TwoHoldersTest : public InventoryUseTest {
 protected:
  // The component is built with the entity and attached before the entity joins, so the holder
  // already has its inventory when it is added.
  void makeOther(int slots) {
    other = makeEntity();
    other->setSceneType(CATAPULT);
    otherInventory = std::make_shared<InventoryComponent>(slots, other);
    other->addComponent(otherInventory);
    addEntity(other);
  }
  void dropHandles() override {
    otherInventory.reset();
    other.reset();
    InventoryUseTest::dropHandles();
  }
  EntityPtr other;
  std::shared_ptr<InventoryComponent> otherInventory;
};

TEST_F(TwoHoldersTest, OnlyTheAskedHoldersInventoryAnswersTheRoomQuestion) {
  makeOwner(PLAYER, 10);
  makeOther(1);
  otherInventory->getInventoryData()->add(1, ITEM_AXE);  // the catapult is full
  log.watch<InventoryFullMessage>(owner, "owner");
  log.watch<InventoryFullMessage>(other, "other");
  const EntityPtr banana = InventoryFactory::createEntity(ITEM_BANANA, 0.0, Vector4d());
  struct Case {
    const char* what;
    bool playerFull;
  };
  // Room comes first, because the filling for the second case isn't undone.
  for (const Case& c : {Case{"room", false}, Case{"full", true}}) {
    SCOPED_TRACE(c.what);
    if (c.playerFull) {
      // Ten types at ten each fill all ten slots, and since none is a banana, no slot could take
      // one more.
      for (InventoryItemType type : {ITEM_AXE, ITEM_DRILL, ITEM_STONE, ITEM_STICK, ITEM_FUEL, ITEM_SUGAR,
                                     ITEM_PORTAL, ITEM_BRIDGE, ITEM_CANNON, ITEM_CATAPULT})
        data()->add(10, type);
      ASSERT_FALSE(data()->hasRoomFor(ITEM_BANANA));
    }
    log.clear();
    // Sent on the shared processing and not to one holder; the entity named in the message decides
    // which inventory answers.
    processing->send(HasRoomMessage(owner, banana));
    drain();
    const auto answers = log.of<InventoryFullMessage>("owner");
    ASSERT_EQ(1u, answers.size()) << "the catapult's full inventory does not answer for the player";
    EXPECT_EQ(c.playerFull, answers[0].getFlag());
    EXPECT_EQ(0u, log.count<InventoryFullMessage>("other"));
  }
  // The catapult asked about itself hears its own answer.
  log.clear();
  processing->send(HasRoomMessage(other, banana));
  drain();
  ASSERT_EQ(1u, log.count<InventoryFullMessage>("other"));
  EXPECT_TRUE(log.of<InventoryFullMessage>("other")[0].getFlag());
  EXPECT_EQ(0u, log.count<InventoryFullMessage>("owner"));
}

TEST_F(TwoHoldersTest, OnlyThePlayersInventoryAnswersTheExploreRequest) {
  makeOwner(PLAYER, 10);
  makeOther(4);
  // The answer goes out on the processing's dispatcher, so that is what the log watches here
  // instead of a holder.
  log.watch<ExploreInventoryMessage>(processing->getDispatcher(), "bus");
  processing->send(fm::ExploreRequestMessage());
  drain();
  const auto answers = log.of<ExploreInventoryMessage>("bus");
  ASSERT_EQ(1u, answers.size());
  EXPECT_FALSE(answers[0].getOtherInventory());
  // The message carries the player's inventory itself, not a copy: both pointers are equal.
  EXPECT_EQ(data(), answers[0].getPlayerInventory());
}

}  // namespace inventory_use_test
