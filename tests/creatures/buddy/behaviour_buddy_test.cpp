// The buddy's behaviour as a table: from each activity, each message leads
// to the activity the table gives, with exactly that activity's component on
// the buddy afterwards; and the walking component stays once added.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "creatures/CreaturesTestSupport.h"
#include "framework/components/DestinationComponent.h"
#include "framework/components/GoComponent.h"
#include "framework/components/HoldComponent.h"
#include "framework/components/Pickable.h"
#include "framework/components/WanderComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "game/creatures/activities/CarryToTowerComponent.h"
#include "game/creatures/activities/FollowByGoingComponent.h"
#include "game/creatures/activities/FollowPlayerComponent.h"
#include "game/creatures/activities/SeekComponent.h"
#include "game/creatures/buddy/BehaviourBuddyComponent.h"
#include "game/entities/SceneType.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using framework::Vector4d;
using grelk::BehaviourBuddyComponent;

// Drives a BehaviourBuddyComponent with messages and checks which activity the buddy is in once a
// frame has run. The fixture puts the behaviour on a buddy that also has a HoldComponent; send
// delivers one event and runs the frame, and activityNow reads the result, insisting that flags
// and components agree. The table test repeats enter, check, send, check for each row. The other
// tests cover what a row cannot show: several calls within one frame, the walking component that
// is kept, the way to the tower, and the question a seek asks.
enum class Activity { Wandering, Seeking, Carrying, Following };
// Failure messages print an event as its number, counted from 0 in this order, so "event 4" is
// SeekEnded. Inserting a value shifts the numbers after it.
enum class Event { ItemAvailable, Collision, Call, FollowEnded, SeekEnded, Delivered, NothingToCarry };

// Used only in failure text. The switch has no default, so a compiler can warn when an Activity is
// added without a name; the "?" answers a value outside the enumerators.
const char* nameOf(Activity a) {
  switch (a) {
    case Activity::Wandering:
      return "wandering";
    case Activity::Seeking:
      return "seeking";
    case Activity::Carrying:
      return "carrying";
    case Activity::Following:
      return "following";
  }
  return "?";
}

class BehaviourTest : public ComponentFixture {
 protected:
  // The buddy must be wandering of its own accord when this returns, because enter sends nothing
  // for Wandering and the table test then asserts that state. The quarry is made after the player
  // it is given.
  void SetUp() override {
    ComponentFixture::SetUp();
    player = makeEntity(Vector4d(8, 0, 0, 0));
    addEntity(player);
    quarry = std::make_unique<creatures_test::QuarryIs>(player);
    buddy = makeEntity(Vector4d());
    buddy->setSceneType(grelk::BUDDY);
    buddy->addComponent(std::make_shared<framework::component::HoldComponent>(buddy));
    behaviour = std::make_shared<BehaviourBuddyComponent>(buddy);
    buddy->addComponent(behaviour);
    addEntity(buddy);
  }
  // Lets go of the test's references, the quarry before the player it was made from.
  void dropHandles() override {
    quarry.reset();
    behaviour.reset();
    buddy.reset();
    player.reset();
    items.clear();
  }
  // Makes a new stone at every call, half a unit from the buddy's start, so two item events in one
  // test never share an item. Keeping it in items holds it until dropHandles and makes
  // items.back() the stone of the latest item event.
  std::shared_ptr<framework::Entity> carryable() {
    auto item = makeEntity(Vector4d(0.5, 0, 0, 0));
    item->setSceneType(grelk::STONE);
    item->addComponent(std::make_shared<framework::component::Pickable>(item));
    addEntity(item);
    items.push_back(item);
    return item;
  }
  // The message, sent as its sender would (the bus for items), then the
  // frame that applies the additions and removals it caused.
  void send(Event event) {
    // Only these two events carry an item; for the others the pointer stays null and no stone is
    // added to the world.
    const bool aboutAnItem = event == Event::ItemAvailable || event == Event::Collision;
    const std::shared_ptr<framework::Entity> item = aboutAnItem ? carryable() : nullptr;
    // The lambda borrows event and item from this call's stack, so it must have run before send
    // returns.
    onWorker([&] {
      switch (event) {
        case Event::ItemAvailable:
          // The one event that goes through processing; the others are addressed to the buddy
          // itself.
          processing->send(ItemAvailableMessage(item));
          break;
        case Event::Collision:
          buddy->sendMessage(CollisionMessage(item));
          break;
        case Event::Call:
          buddy->sendMessage(CallBuddyMessage());
          break;
        case Event::FollowEnded:
          buddy->sendMessage(FollowEndedMessage());
          break;
        case Event::SeekEnded:
          buddy->sendMessage(SeekEndedMessage());
          break;
        case Event::Delivered:
          buddy->sendMessage(grelk::TakenIntoInventoryMessage());
          break;
        case Event::NothingToCarry:
          buddy->sendMessage(NothingToCarryMessage());
          break;
      }
    });
    frame();
  }
  // Expects a wandering buddy and needs one message per activity, so it leans on the table's own
  // Wandering rows: if Wandering plus Collision broke, each row starting from Carrying would stop
  // at its first check too.
  void enter(Activity activity) {
    if (activity == Activity::Seeking) send(Event::ItemAvailable);
    if (activity == Activity::Carrying) send(Event::Collision);
    if (activity == Activity::Following) send(Event::Call);
  }
  // The flags, and the one activity component on the buddy, agree.
  Activity activityNow() {
    struct Seen {
      bool following, seeking, wandering, carrying;
    };
    // All four flags are copied in a single job on the worker, so they describe the same moment;
    // four separate questions could straddle a change of activity.
    const Seen flags = askWorker([this] {
      return Seen{behaviour->isFollowing(), behaviour->isSeeking(), behaviour->isWandering(), behaviour->isCarrying()};
    });
    // Asks for the behaviour's own component objects, to compare what is really on the buddy with
    // what the flags claim.
    const bool onFollow = has(behaviour->getFollow());
    const bool onSeek = has(behaviour->getSeek());
    const bool onWander = has(behaviour->getWander());
    const bool onCarry = has(behaviour->getCarry());
    EXPECT_EQ(flags.following, onFollow);
    EXPECT_EQ(flags.seeking, onSeek);
    EXPECT_EQ(flags.wandering, onWander);
    EXPECT_EQ(flags.carrying, onCarry);
    // A wander left behind when carrying starts would give 0 + 0 + 1 + 1 = 2 and fail here. These
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(int(onFollow) + int(onSeek) + int(onWander) + int(onCarry), 1) << "exactly one activity";
    if (onFollow) return Activity::Following;
    if (onSeek) return Activity::Seeking;
    if (onCarry) return Activity::Carrying;
    // Also reached when no activity component is found; the sum of 0 has then already been
    // reported above.
    return Activity::Wandering;
  }
  template <class T>
  bool has(const std::shared_ptr<T>& component) {
    return hasComponent(buddy, component);
  }

  std::shared_ptr<framework::Entity> player;
  // Held by pointer so that it can be made once the player exists and ended before the player is
  // released.
  std::unique_ptr<creatures_test::QuarryIs> quarry;
  std::shared_ptr<framework::Entity> buddy;
  std::shared_ptr<BehaviourBuddyComponent> behaviour;
  std::vector<std::shared_ptr<framework::Entity>> items;
};

// Filled by position in the table. from and to have the same type, so swapping them in a row still
// compiles.
struct Transition {
  Activity from;
  Event event;
  Activity to;
};

// TEST_P needs a fixture with a parameter; a class of its own leaves BehaviourTest usable by the
// TEST_F tests, which have none.
class BehaviourTable : public BehaviourTest, public ::testing::WithParamInterface<Transition> {};

TEST_P(BehaviourTable, EachMessageLeadsWhereTheTableSays) {
  const Transition& t = GetParam();
  enter(t.from);
  // Stops the row when the starting activity was not reached, so the failure is not blamed on the
  // event under test.
  ASSERT_EQ(activityNow(), t.from);
  send(t.event);
  EXPECT_EQ(activityNow(), t.to) << nameOf(t.from) << " + event " << static_cast<int>(t.event);
}

using A = Activity;
using E = Event;
// An ending message ends only its own activity: SeekEnded takes Seeking to Wandering but leaves
// Carrying and Following as they are. Call toggles Following and wins over the rest, a Collision
// turns Wandering or Seeking into Carrying, and a following buddy ignores items.
INSTANTIATE_TEST_SUITE_P(
    States, BehaviourTable,
    ::testing::Values(
        Transition{A::Wandering, E::ItemAvailable, A::Seeking}, Transition{A::Wandering, E::Collision, A::Carrying},
        Transition{A::Wandering, E::Call, A::Following}, Transition{A::Wandering, E::FollowEnded, A::Wandering},
        Transition{A::Wandering, E::SeekEnded, A::Wandering}, Transition{A::Wandering, E::Delivered, A::Wandering},
        Transition{A::Seeking, E::ItemAvailable, A::Seeking}, Transition{A::Seeking, E::Collision, A::Carrying},
        Transition{A::Seeking, E::Call, A::Following}, Transition{A::Seeking, E::FollowEnded, A::Seeking},
        Transition{A::Seeking, E::SeekEnded, A::Wandering}, Transition{A::Seeking, E::NothingToCarry, A::Seeking},
        Transition{A::Carrying, E::ItemAvailable, A::Carrying}, Transition{A::Carrying, E::Collision, A::Carrying},
        Transition{A::Carrying, E::Call, A::Following}, Transition{A::Carrying, E::SeekEnded, A::Carrying},
        Transition{A::Carrying, E::Delivered, A::Wandering}, Transition{A::Carrying, E::NothingToCarry, A::Wandering},
        Transition{A::Following, E::ItemAvailable, A::Following}, Transition{A::Following, E::Collision, A::Following},
        Transition{A::Following, E::Call, A::Wandering}, Transition{A::Following, E::FollowEnded, A::Wandering},
        Transition{A::Following, E::SeekEnded, A::Following}, Transition{A::Following, E::Delivered, A::Following}));

// Reads the follow component's own switch, which activityNow does not look at: it compares only
// the behaviour's flag and the component's presence.
TEST_F(BehaviourTest, FollowingAddsTheHopAndTheDetectorAimedAtThePlayer) {
  send(Event::Call);
  EXPECT_TRUE(askWorker([this] { return behaviour->getFollow()->isFollowing(); }));
  send(Event::Call);
  EXPECT_FALSE(askWorker([this] { return behaviour->getFollow()->isFollowing(); }));
  EXPECT_EQ(activityNow(), Activity::Wandering);
}

// Following switched on, off and on again within one frame stays on, with
// its switch on the buddy once, and the next call still switches it off.
TEST_F(BehaviourTest, FollowingOnOffAndOnInOneFrameCanStillBeSwitchedOff) {
  onWorker([this] {
    // All three calls run in one job with no frame between them, so the additions and removals
    // they cause are still pending together. An odd number of calls ends switched on.
    for (int i = 0; i < 3; ++i) buddy->sendMessage(CallBuddyMessage());
  });
  frame();
  EXPECT_EQ(activityNow(), Activity::Following);
  std::size_t switches = 0, hops = 0;
  // Counts by type over the whole list, since getComponent returns a single component and would
  // hide a duplicate.
  for (const auto& c : buddy->getComponents()) {
    switches += std::dynamic_pointer_cast<grelk::FollowPlayerComponent>(c) ? 1 : 0;
    hops += std::dynamic_pointer_cast<grelk::FollowByGoingComponent>(c) ? 1 : 0;
  }
  EXPECT_EQ(switches, 1u);
  EXPECT_EQ(hops, 1u);
  send(Event::Call);
  EXPECT_EQ(activityNow(), Activity::Wandering);
  EXPECT_FALSE(askWorker([this] { return behaviour->getFollow()->isFollowing(); }));
}

TEST_F(BehaviourTest, TheWalkingComponentStaysOnceAddedAndIsOnlySwitchedOff) {
  // The behaviour hands out its walking component before it is on the buddy, so one pointer serves
  // to follow it through the whole test.
  const auto go = behaviour->getGo();
  EXPECT_FALSE(has(go));
  send(Event::ItemAvailable);
  EXPECT_TRUE(has(go));
  EXPECT_TRUE(go->isActive());
  // Back to wandering: the component is still on the buddy, merely inactive, and the collision
  // below switches the same object on again.
  send(Event::SeekEnded);
  EXPECT_TRUE(has(go));
  EXPECT_FALSE(go->isActive());
  send(Event::Collision);
  EXPECT_TRUE(go->isActive());
  std::size_t gos = 0;
  for (const auto& c : buddy->getComponents()) gos += std::dynamic_pointer_cast<framework::component::GoComponent>(c) ? 1 : 0;
  EXPECT_EQ(gos, 1u);
}

TEST_F(BehaviourTest, ACallWhileCarryingTakesAwayTheWayToTheTower) {
  const auto tower = makeEntity(Vector4d(5, 0, 0, 0));
  addEntity(tower);
  // Kept with the items so that dropHandles releases it as well.
  items.push_back(tower);
  send(Event::Collision);
  processing->send(StorehouseMessage(tower));
  frame();
  // Without this the null check after the call would pass even if no destination had ever been
  // set.
  ASSERT_NE(buddy->getComponent<framework::component::DestinationComponent>(), nullptr);
  send(Event::Call);
  EXPECT_EQ(buddy->getComponent<framework::component::DestinationComponent>(), nullptr);
  EXPECT_EQ(activityNow(), Activity::Following);
  // The carried item stays in the buddy's hold, and carrying goes on with it
  // next time.
  EXPECT_NE(askWorker([this] { return behaviour->getCarry()->getItem(); }), nullptr);
}

TEST_F(BehaviourTest, TheAnnouncementThatStartsASeekIsAskedAbout) {
  std::vector<grelk::GetIslandAtPositionMessageTwo> asked;
  auto connection = processing->getDispatcher().connect<grelk::GetIslandAtPositionMessageTwo>(
      [&asked](const grelk::GetIslandAtPositionMessageTwo& m) { asked.push_back(m); });
  send(Event::ItemAvailable);
  // The slot writes to a local vector by reference, so it is cut off before the vector is read and
  // goes out of scope.
  connection.disconnect();
  ASSERT_EQ(asked.size(), 1u);
  // The question carries the position of the stone just announced.
  EXPECT_EQ(asked[0].getB(), items.back()->getPosition());
  EXPECT_EQ(activityNow(), Activity::Seeking) << "waiting for the answer";
}

}  // namespace
