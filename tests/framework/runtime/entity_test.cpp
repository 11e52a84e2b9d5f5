#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <thread>
#include <vector>

#include "RuntimeTestSupport.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace {

using namespace runtime_test;
using framework::Entity;
using PositionMessage = framework::messages::PositionMessage;
using OrientationMessage = framework::messages::OrientationMessage;

class EntityTest : public ProcessingFixture {};

TEST_F(EntityTest, KeysOfEntitiesMadeOneAfterAnotherAreConsecutive) {
  auto a = makeEntity();
  auto b = makeEntity();
  auto c = makeEntity();
  EXPECT_GE(a->getKey(), 1u);
  EXPECT_EQ(b->getKey(), a->getKey() + 1);
  EXPECT_EQ(c->getKey(), b->getKey() + 1);
}

TEST_F(EntityTest, FreshEntityHoldsItsDocumentedDefaults) {
  auto entity = makeEntity(Vector(1, 2, 3, 0));
  EXPECT_EQ(entity->getPosition(), Vector(1, 2, 3, 0));
  EXPECT_EQ(entity->getOrientation(), Vector());
  EXPECT_EQ(entity->getDirection(), Vector());
  EXPECT_EQ(entity->getRotation(), framework::math::GrelkQuaternion(0, 0, 0, 1));
  EXPECT_TRUE(entity->isReady());
  EXPECT_FALSE(entity->isExcluded() || entity->isChunkOwned() || entity->isSaveMarked() || entity->isDisabled());
  entity->setExcluded(false);  // a marker: the flag becomes true whatever the argument
  entity->setChunkOwned(false);
  entity->setSaveMarked(false);
  EXPECT_TRUE(entity->isExcluded() && entity->isChunkOwned() && entity->isSaveMarked());
}

TEST_F(EntityTest, OutOfTheWorldBelowMinus1000ItLeavesAndBelowMinus1500ItIsOnlyLogged) {
  LogCapture log;
  auto falling = makeEntity(Vector(0, -1200, 0, 0));
  auto lost = makeEntity(Vector(0, -1600, 0, 0));
  auto fallingPart = std::make_shared<RecordingComponent>();
  auto lostPart = std::make_shared<RecordingComponent>();
  falling->addComponent(fallingPart);
  lost->addComponent(lostPart);
  processing->addEntity(falling);
  processing->addEntity(lost);
  frame();
  frame();
  frame();
  EXPECT_FALSE(listed(falling));
  EXPECT_EQ(falling->shutdowns.load(), 1);
  EXPECT_EQ(fallingPart->updates.load(), 0);
  EXPECT_TRUE(listed(lost));
  EXPECT_EQ(lost->shutdowns.load(), 0);
  EXPECT_EQ(lostPart->updates.load(), 0);
  EXPECT_EQ(lost->updates.load(), 0);
  const std::string line = "[debug] Out of world, object key: " + std::to_string(lost->getKey());
  EXPECT_EQ(log.count(line), 3);  // once per frame
}

TEST_F(EntityTest, ComponentsAddedBeforeInitComeUpWithTheEntityAndLateOnesAtOnce) {
  auto trace = std::make_shared<std::vector<std::string>>();
  auto entity = makeEntity();
  auto early = std::make_shared<RecordingComponent>();
  early->name = "early";
  early->trace = trace;
  entity->addComponent(early);
  entity->getHooks().addStartHook([trace] { trace->push_back("entity:start"); });
  processing->addEntityWithCallback(entity, framework::Processing::AddedCallback(), true);
  EXPECT_EQ(*trace, (std::vector<std::string>{"early:init", "early:activate", "entity:start", "early:start"}));

  trace->clear();
  auto late = std::make_shared<RecordingComponent>();
  late->name = "late";
  late->trace = trace;
  int lateHooks = 0;
  late->addLateStartHook([&] { ++lateHooks; });
  entity->addComponent(late);
  EXPECT_EQ(*trace, (std::vector<std::string>{"late:init", "late:start", "late:activate"}));
  EXPECT_EQ(lateHooks, 1);
  EXPECT_EQ(entity->getComponents().size(), 1u);  // waits in the late list

  trace->clear();
  frame();  // joins the list at the start of the frame and is updated in it
  EXPECT_EQ(*trace, (std::vector<std::string>{"early:update", "late:update"}));
  EXPECT_EQ(entity->getComponents().size(), 2u);
  EXPECT_EQ(late->getOwner(), entity);
}

TEST_F(EntityTest, AComponentThatMayNotActivateLateStaysInactive) {
  auto entity = makeEntity();
  processing->addEntityWithCallback(entity, framework::Processing::AddedCallback(), true);
  auto quiet = std::make_shared<RecordingComponent>();
  quiet->setActivateWhenLate(false);
  entity->addComponent(quiet);
  EXPECT_EQ(quiet->starts.load(), 1);
  EXPECT_FALSE(quiet->isActive());
  EXPECT_EQ(quiet->activations.load(), 0);
}

// Removes a sibling (or itself) from inside its update.
class RemovingComponent : public RecordingComponent {
 public:
  std::shared_ptr<framework::component::Component> victim;
  void update() override {
    RecordingComponent::update();
    if (victim) getOwner()->removeComponent(victim);
    victim.reset();
  }
};

TEST_F(EntityTest, RemovalDuringAnUpdateTakesEffectAtTheEndOfThatFrame) {
  auto entity = makeEntity();
  auto remover = std::make_shared<RemovingComponent>();
  auto first = std::make_shared<RecordingComponent>();
  auto removed = std::make_shared<RecordingComponent>();
  entity->addComponent(first);
  entity->addComponent(remover);
  entity->addComponent(removed);
  processing->addEntity(entity);
  frame();  // inserted and processed once
  remover->victim = removed;
  frame();
  EXPECT_EQ(removed->updates.load(), 2);  // still updated in the frame of its removal
  EXPECT_EQ(removed->stops.load(), 1);
  EXPECT_EQ(removed->deactivations.load(), 1);
  EXPECT_EQ(removed->getOwner(), nullptr);
  frame();
  EXPECT_EQ(removed->updates.load(), 2);
  EXPECT_EQ(removed->stops.load(), 1);
  EXPECT_EQ(first->updates.load(), 3);
  EXPECT_EQ(entity->getComponents().size(), 2u);
}

// A component that counts the position notices it hears.
class ListeningComponent : public RecordingComponent {
 public:
  std::atomic<int> heard{0};
  void init() override {
    RecordingComponent::init();
    connect<PositionMessage>([this](const PositionMessage&) { ++heard; });
  }
};

// Switching a part off and on again within one frame (a toggle heard twice)
// leaves it on, subscribed once; adding a part it holds already changes
// nothing, whether it is listed or still waits to join the list.
TEST_F(EntityTest, AddedBackBeforeItsRemovalTookEffectItStaysSubscribedOnce) {
  auto entity = makeEntity();
  auto part = std::make_shared<ListeningComponent>();
  entity->addComponent(part);
  processing->addEntity(entity);
  frame();
  ASSERT_TRUE(processing->getWorker()->invokeAndWait([&] {
    entity->removeComponent(part);
    EXPECT_TRUE(entity->getCurrentComponents().empty());
    entity->addComponent(part);
    EXPECT_EQ(entity->getCurrentComponents().size(), 1u);
  }));
  frame();
  EXPECT_EQ(entity->getComponents().size(), 1u);
  EXPECT_EQ(part->stops.load(), 0);
  EXPECT_EQ(part->inits.load(), 1);
  EXPECT_EQ(part->getOwner(), entity);
  entity->sendMessage(PositionMessage(Vector(1, 0, 0, 0)));
  EXPECT_EQ(part->heard.load(), 1);

  auto late = std::make_shared<ListeningComponent>();
  entity->addComponent(late);
  entity->addComponent(late);
  entity->addComponent(part);
  EXPECT_EQ(entity->getCurrentComponents().size(), 2u);
  frame();
  EXPECT_EQ(entity->getComponents().size(), 2u);
  EXPECT_EQ(late->inits.load(), 1);
  entity->sendMessage(PositionMessage(Vector(2, 0, 0, 0)));
  EXPECT_EQ(late->heard.load(), 1);
  EXPECT_EQ(part->heard.load(), 2);

  // Removed in an earlier frame, it comes back up and subscribes again.
  entity->removeComponent(late);
  frame();
  EXPECT_EQ(late->stops.load(), 1);
  entity->addComponent(late);
  frame();
  EXPECT_EQ(late->inits.load(), 2);
  entity->sendMessage(PositionMessage(Vector(3, 0, 0, 0)));
  EXPECT_EQ(late->heard.load(), 2);
}

TEST_F(EntityTest, DisablingStopsUpdatesAndDeliveryAndEnablingRestoresBoth) {
  auto entity = makeEntity();
  auto part = std::make_shared<RecordingComponent>();
  entity->addComponent(part);
  processing->addEntity(entity);
  frame();
  int heard = 0;
  part->connect<PositionMessage>([&](const PositionMessage&) { ++heard; });
  entity->setDisabled(true);
  frame();
  entity->sendMessage(PositionMessage(Vector(5, 5, 5, 0)));
  EXPECT_EQ(part->updates.load(), 1);
  EXPECT_EQ(entity->updates.load(), 1);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(entity->getPosition(), Vector());  // its own handler is silent too
  EXPECT_TRUE(part->isDisabled());
  entity->setDisabled(false);
  frame();
  entity->sendMessage(PositionMessage(Vector(5, 5, 5, 0)));
  EXPECT_EQ(part->updates.load(), 2);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(entity->getPosition(), Vector(5, 5, 5, 0));
}

TEST_F(EntityTest, PositionAndOrientationFollowTheirMessages) {
  auto entity = makeEntity();
  processing->addEntityWithCallback(entity, framework::Processing::AddedCallback(), true);
  entity->sendMessage(PositionMessage(3.0, Vector(1, 2, 3, 4)));  // the factor is not applied
  EXPECT_EQ(entity->getPosition(), Vector(1, 2, 3, 4));

  struct Case {
    Vector angles;
    Vector direction;
  };
  const Case cases[] = {
      {Vector(0, 90, 0, 0), Vector(1, 0, 0, 0)},
      {Vector(0, 0, 0, 0), Vector(0, 0, 1, 0)},
      {Vector(90, 0, 0, 0), Vector(0, -1, 0, 0)},
      {Vector(0, 180, 0, 0), Vector(0, 0, -1, 0)},
  };
  for (const Case& c : cases) {
    entity->sendMessage(OrientationMessage(Vector(c.angles)));
    const Vector d = entity->getDirection();
    EXPECT_NEAR(d.x, c.direction.x, 1e-12) << c.angles;
    EXPECT_NEAR(d.y, c.direction.y, 1e-12) << c.angles;
    EXPECT_NEAR(d.z, c.direction.z, 1e-12) << c.angles;
    EXPECT_EQ(d.w, 0.0);
    EXPECT_EQ(entity->getOrientation(), c.angles);
  }
}

TEST_F(EntityTest, RouteMessageFollowsTheFlagBits) {
  auto entity = makeEntity();
  processing->addEntityWithCallback(entity, framework::Processing::AddedCallback(), true);
  // Made-up messages, one per flag combination; their ids only pick slots.
  constexpr std::uint16_t kWorldId = 50;
  constexpr std::uint16_t kMenuId = 51;
  constexpr std::uint16_t kOwnId = 52;
  using World = framework::messages::Message<kWorldId, framework::messages::kWorldMessage>;
  using Menu = framework::messages::Message<kMenuId, framework::messages::kApplicationMessage>;
  using Own =
      framework::messages::Message<kOwnId, framework::messages::kRouteToEntity | framework::messages::kWorldMessage>;
  int ownHeard = 0;
  int busHeard = 0;
  entity->connect<World>([&](const World&) { ++ownHeard; });
  entity->connect<Menu>([&](const Menu&) { ++ownHeard; });
  entity->connect<Own>([&](const Own&) { ++ownHeard; });
  entity->connectToProcessing<World>([&](const World&) { ++busHeard; });
  entity->connectToProcessing<Menu>([&](const Menu&) { ++busHeard; });
  entity->connectToProcessing<Own>([&](const Own&) { ++busHeard; });
  entity->routeMessage(World());
  EXPECT_EQ(ownHeard + busHeard, 0);
  entity->routeMessage(Menu());
  EXPECT_EQ(ownHeard, 0);
  EXPECT_EQ(busHeard, 1);
  entity->routeMessage(Own());
  EXPECT_EQ(ownHeard, 1);
  EXPECT_EQ(busHeard, 1);
}

TEST_F(EntityTest, ShutdownEndsSubscriptionsAndMayRunTwice) {
  auto entity = makeEntity();
  auto part = std::make_shared<RecordingComponent>();
  entity->addComponent(part);
  processing->addEntityWithCallback(entity, framework::Processing::AddedCallback(), true);
  constexpr std::uint16_t kPingId = 60;  // a made-up message heard on the bus
  using Ping = framework::messages::Message<kPingId, framework::messages::kWorldMessage>;
  int busHeard = 0;
  entity->connectToProcessing<Ping>([&](const Ping&) { ++busHeard; });
  std::weak_ptr<Entity> watch = entity;
  entity->shutdown();
  processing->send(Ping());
  EXPECT_EQ(busHeard, 0);
  EXPECT_EQ(part->stops.load(), 1);
  EXPECT_EQ(part->getOwner(), nullptr);
  EXPECT_TRUE(entity->getComponents().empty());
  EXPECT_EQ(entity->getStage(), 2);  // shutdown does not change the stage
  entity->shutdown();
  EXPECT_EQ(entity->shutdowns.load(), 2);
  EXPECT_EQ(part->stops.load(), 1);
  processing->removeEntity(entity);
  drain();
  entity.reset();
  EXPECT_TRUE(watch.expired());  // nothing keeps it alive once shut down and removed
}

// A message sent from another thread whose first handler gets the entity
// removed: the removal runs on the worker between that handler and the
// next one, yet the next one still hears the message; the shutdown follows
// once the send has ended, and the removal never waits for the sender
// (which here waits for the worker itself).
TEST_F(EntityTest, ASendInProgressReachesEveryHandlerItBeganWithThoughTheEntityIsRemovedMeanwhile) {
  auto entity = makeEntity();
  auto part = std::make_shared<RecordingComponent>();
  entity->addComponent(part);
  processing->addEntityWithCallback(entity, framework::Processing::AddedCallback(), true);
  drain();
  ASSERT_TRUE(listed(entity));
  constexpr std::uint16_t kBlowId = 61;  // made-up messages heard on the entity
  constexpr std::uint16_t kEchoId = 62;
  using Blow = framework::messages::Message<kBlowId, framework::messages::kWorldMessage>;
  using Echo = framework::messages::Message<kEchoId, framework::messages::kWorldMessage>;
  std::atomic<int> heardAfterRemoval{0};
  std::atomic<int> echoes{0};
  std::atomic<int> stopsSeenByTheLaterHandler{-1};
  entity->connect<Echo>([&](const Echo&) { ++echoes; });
  entity->connect<Blow>([&, raw = entity.get()](const Blow&) {
    raw->removeFromProcessing();
    // The removal has run on the worker once this returns.
    ASSERT_TRUE(processing->getWorker()->invokeAndWait([] {}));
    EXPECT_EQ(raw->removalsPrepared.load(), 1);
    raw->sendMessage(Echo());  // a nested send while the entity is leaving
  });
  entity->connect<Blow>([&](const Blow&) {
    ++heardAfterRemoval;
    stopsSeenByTheLaterHandler = part->stops.load();
  });
  entity->sendMessage(Blow());
  EXPECT_EQ(heardAfterRemoval.load(), 1);
  EXPECT_EQ(echoes.load(), 1);
  EXPECT_EQ(stopsSeenByTheLaterHandler.load(), 0);  // the shutdown waited for the send
  drain();
  EXPECT_FALSE(listed(entity));
  EXPECT_EQ(entity->shutdowns.load(), 1);
  EXPECT_EQ(part->stops.load(), 1);
  // Closed for good: a later send reaches nobody.
  entity->sendMessage(Blow());
  EXPECT_EQ(heardAfterRemoval.load(), 1);
}

TEST_F(EntityTest, OwnHandlersKeepTheEntityAliveUntilShutdown) {
  auto entity = makeEntity();
  entity->init();
  std::weak_ptr<Entity> watch = entity;
  auto* raw = entity.get();
  entity.reset();
  EXPECT_FALSE(watch.expired());
  raw->shutdown();
  EXPECT_TRUE(watch.expired());
}

TEST_F(EntityTest, ANullComponentIsRefusedWithAWarning) {
  LogCapture log;
  auto entity = makeEntity();
  entity->addComponent(nullptr);
  EXPECT_TRUE(entity->getComponents().empty());
  EXPECT_TRUE(log.contains("[warn ] Added nullptr component to entity!!!!"));
}

TEST_F(EntityTest, AComponentThatIsNotReadyHoldsBackItsEntity) {
  auto entity = makeEntity();
  auto slow = std::make_shared<RecordingComponent>();
  slow->setReady(false);
  entity->addComponent(slow);
  EXPECT_FALSE(entity->isReady());
}

class Marker : public RecordingComponent {};

TEST_F(EntityTest, GetComponentFindsTheFirstOfAType) {
  auto entity = makeEntity();
  auto plain = std::make_shared<RecordingComponent>();
  auto marker = std::make_shared<Marker>();
  entity->addComponent(plain);
  entity->addComponent(marker);
  EXPECT_EQ(entity->getComponent<Marker>(), marker);
  EXPECT_EQ(entity->getComponent<RecordingComponent>(), plain);
  EXPECT_EQ(entity->getComponent<RemovingComponent>(), nullptr);
}

// What readers on other threads do while the entity runs its frames: list
// copies, component look-ups, position reads, removals and additions. The
// changer keeps a window of its own components: each round adds one and, once
// the window is full, removes the oldest, so the list stays small however
// the threads are scheduled (a list that only grows makes every frame and
// every copy slower until the test crawls).
TEST_F(EntityTest, ComponentListIsSafeToReadAndChangeFromOtherThreadsDuringFrames) {
  constexpr std::size_t kWindow = 6;
  auto entity = makeEntity();
  std::vector<std::shared_ptr<RecordingComponent>> base;
  for (int i = 0; i < 4; ++i) {
    base.push_back(std::make_shared<RecordingComponent>());
    entity->addComponent(base.back());
  }
  processing->addEntity(entity);
  frame();
  std::atomic<bool> done{false};
  std::thread frames([&] {
    for (int i = 0; i < 300; ++i) {
      processing->requestFrame();
      processing->getWorker()->invokeAndWait([] {});
    }
    done = true;
  });
  std::deque<std::shared_ptr<RecordingComponent>> window;
  std::vector<std::shared_ptr<RecordingComponent>> removed;
  std::thread changer([&] {
    int round = 0;
    while (!done) {
      window.push_back(std::make_shared<RecordingComponent>());
      entity->addComponent(window.back());
      if (window.size() > kWindow) {
        entity->removeComponent(window.front());
        // Only the last few are looked at afterwards; the rest may go.
        removed.push_back(window.front());
        if (removed.size() > 2 * kWindow) removed.erase(removed.begin());
        window.pop_front();
      }
      entity->sendMessage(PositionMessage(Vector(++round, 0, 0, 0)));
    }
  });
  std::size_t seen = 0;
  // At least one pass, however the threads are scheduled.
  do {
    for (auto& part : entity->getComponents()) seen += part != nullptr;
    seen += entity->getComponent<RecordingComponent>() != nullptr;
    const Vector p = entity->getPosition();
    EXPECT_EQ(p.y, 0.0);
  } while (!done);
  frames.join();
  changer.join();
  frame();
  EXPECT_GT(seen, 0u);
  // Every addition and removal landed: the base components, then the window,
  // in the order they were added; the removed ones were shut down.
  std::vector<std::shared_ptr<framework::component::Component>> expected(base.begin(), base.end());
  expected.insert(expected.end(), window.begin(), window.end());
  const auto listedNow = entity->getComponents();
  EXPECT_EQ(std::vector<std::shared_ptr<framework::component::Component>>(listedNow.begin(), listedNow.end()), expected);
  for (auto& part : listedNow) EXPECT_EQ(part->getOwner(), entity);
  for (auto& part : removed) {
    EXPECT_EQ(part->getOwner(), nullptr);
    EXPECT_EQ(part->stops.load(), 1);
  }
}

}  // namespace
