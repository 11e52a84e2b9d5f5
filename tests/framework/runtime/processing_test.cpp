/*
 * Drives a processing from outside and checks what it does with entities, frames, messages, a
 * sound engine and a game controller. Most tests use the fixture's running processing: a frame
 * makes one pass over the entities, and a drain waits for queued work, after which results written
 * by the worker can be read without a lock. Others create their own processing to take it through
 * init, start, stop and destroy one by one, and some of these check that nothing holds it
 * afterwards. Additions, removals and messages also come from several threads, from inside a frame
 * and from clean-up code.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RuntimeTestSupport.h"
#include "framework/interfaces/GameController.h"
#include "framework/interfaces/SoundEngine.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/platform/ThreadName.h"

namespace {

using namespace runtime_test;
using framework::Entity;
using framework::Processing;
using PositionMessage = framework::messages::PositionMessage;
using QueuedPing = framework::messages::DropProtectionMessage;

class ProcessingTest : public ProcessingFixture {};

TEST_F(ProcessingTest, ASecondFrameRequestWhileOneIsQueuedIsDropped) {
  auto entity = makeEntity();
  processing->addEntity(entity);
  frame();
  ASSERT_EQ(entity->updates.load(), 1);
  {
    // While the worker is held, the first request cannot begin. Otherwise it might be finished
    // before the second came, and both would count.
    std::promise<void> gate = holdWorker();
    processing->requestFrame();
    processing->requestFrame();  // the first is still queued: dropped
    gate.set_value();
  }
  drain();
  // One update from the frame before and one from the two requests together.
  EXPECT_EQ(entity->updates.load(), 2);
  frame();  // after that frame has finished, a request counts again
  EXPECT_EQ(entity->updates.load(), 3);
}

TEST_F(ProcessingTest, FramesRunOnProcessingWorkerInInsertionOrder) {
  std::vector<std::string> seen;  // written by the worker only
  class Probe : public RecordingEntity {
   public:
    Probe(const Vector& p, const std::shared_ptr<Processing>& processing, std::vector<std::string>& seen)
        : RecordingEntity(p, processing), m_Seen(seen) {}
    void update() override { m_Seen.push_back(std::to_string(getKey()) + "@" + framework::platform::currentThreadName()); }
    std::vector<std::string>& m_Seen;
  };
  auto a = std::make_shared<Probe>(Vector(), processing, seen);
  auto b = std::make_shared<Probe>(Vector(), processing, seen);
  // Added in the opposite order to their construction, so that an order by creation would fail the
  // check below.
  processing->addEntity(b);
  processing->addEntity(a);
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(b->getKey()) + "@ProcessingWorker",
                                            std::to_string(a->getKey()) + "@ProcessingWorker"}));
}

TEST_F(ProcessingTest, TheSameEntityAddedTwiceIsListedOnceAndTheSecondCallbackNeverRuns) {
  LogCapture log;
  auto entity = makeEntity(Vector(), 7);
  int firstCalls = 0;
  int secondCalls = 0;
  // With false the addition waits for the next frame, so this one and its twin are both pending
  // when the frame begins.
  processing->addEntityWithCallback(entity, Processing::AddedCallback([&](const std::shared_ptr<Entity>&) { ++firstCalls; }), false);
  processing->addEntityWithCallback(entity, Processing::AddedCallback([&](const std::shared_ptr<Entity>&) { ++secondCalls; }), false);
  frame();
  // The entity is listed by now, so this addition is refused with an error in the log, and its
  // callback must stay silent too.
  processing->addEntityWithCallback(entity, Processing::AddedCallback([&](const std::shared_ptr<Entity>&) { ++secondCalls; }), true);
  frame();
  EXPECT_EQ(processing->getEntityList().size(), 1u);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(log.count("[error] Duplicate entity added... type: 7"), 1);  // the queued twin is dropped silently
  // One update for each of the two frames. An entity listed twice would be updated more often.
  EXPECT_EQ(entity->updates.load(), 2);
}

TEST_F(ProcessingTest, ConcurrentImmediateAdditionsOfOneEntityInsertItOnce) {
  LogCapture log;
  for (int round = 0; round < 20; ++round) {
    auto entity = makeEntity(Vector(), 9);
    entity->init();
    entity->start();  // already up: every thread goes straight to the insertion
    std::atomic<int> callbacks{0};
    std::vector<std::thread> adders;
    for (int t = 0; t < 4; ++t) {
      adders.emplace_back([&] {
        processing->addEntityWithCallback(
            entity, Processing::AddedCallback([&](const std::shared_ptr<Entity>&) { ++callbacks; }), true);
      });
    }
    for (auto& t : adders) t.join();
    EXPECT_EQ(callbacks.load(), 1);
    // The list has to be empty again before the next round, and the final check relies on that
    // too.
    processing->removeEntity(entity);
    drain();
  }
  // In each round one of the four threads inserts the entity and the other three are refused,
  // which makes 60 log entries in 20 rounds.
  EXPECT_EQ(log.count("Duplicate entity added... type: 9"), 20 * 3);
  EXPECT_TRUE(processing->getEntityList().empty());
}

TEST_F(ProcessingTest, AnEntityThatIsNotReadyWaitsInitialisedUntilItIsReady) {
  auto entity = makeEntity();
  entity->setReady(false);
  int callbacks = 0;
  processing->addEntityWithCallback(entity, Processing::AddedCallback([&](const std::shared_ptr<Entity>&) { ++callbacks; }), false);
  // This frame initialises the entity but neither starts nor lists it, as it is not ready. The
  // next one must leave it as it is.
  frame();
  EXPECT_EQ(entity->getStage(), 1);
  EXPECT_FALSE(listed(entity));
  frame();
  EXPECT_EQ(callbacks, 0);
  entity->setReady(true);
  // A single frame now does all that was put off: it starts the entity, lists it, runs the
  // callback and gives it its first update.
  frame();
  EXPECT_EQ(entity->getStage(), 2);
  EXPECT_TRUE(listed(entity));
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(entity->updates.load(), 1);
}

TEST_F(ProcessingTest, AReplyCallbackWithAWorkerRunsOnTheRequestersWorker) {
  auto requester = std::make_shared<framework::Worker>("RequesterWorker");
  requester->start();
  auto entity = makeEntity();
  std::string addedOn;
  std::promise<void> added;
  processing->addEntityWithCallback(
      entity,
      Processing::AddedCallback(
          [&](const std::shared_ptr<Entity>& e) {
            // A question mark is added if the callback was handed some other entity, so the one
            // comparison below checks both the thread and the entity. The name is written before
            // the promise is set and read after the wait, so the two threads do not collide.
            addedOn = framework::platform::currentThreadName() + (e == entity ? "" : "?");
            added.set_value();
          },
          requester),
      false);
  // The addition was queued, so without a frame the callback would not run and the wait below
  // would not end.
  frame();
  added.get_future().wait();
  EXPECT_EQ(addedOn, "RequesterWorker");
  requester->stopAndJoin();
}

TEST_F(ProcessingTest, AnImmediateAdditionBeforeInitWaitsAtStageZeroUntilTheStages) {
  auto fresh = Processing::create();
  auto entity = std::make_shared<RecordingEntity>(Vector(), fresh);
  // Immediate insertion lists the entity even before init, but brings it no further than the
  // processing itself has come. The processing's own init and start then take it through stages 1
  // and 2.
  fresh->addEntityWithCallback(entity, Processing::AddedCallback(), true);
  auto listedIn = [&] { return fresh->getEntityList().size() == 1; };
  EXPECT_TRUE(listedIn());
  EXPECT_EQ(entity->getStage(), 0);
  fresh->init();
  EXPECT_EQ(entity->getStage(), 1);
  fresh->start();
  EXPECT_EQ(entity->getStage(), 2);
  fresh->stop();
  fresh->destroy();
  EXPECT_EQ(entity->shutdowns.load(), 1);
  std::weak_ptr<Processing> watch = fresh;
  Processing::releaseCreated();
  fresh.reset();
  entity.reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(ProcessingTest, BulkRemovalKeepsExcludedEntitiesAndStopRemovesEveryone) {
  auto plain = makeEntity();
  auto excluded = makeEntity();
  excluded->setExcluded(true);
  processing->addEntity(plain);
  processing->addEntity(excluded);
  frame();
  processing->removeAllEntitiesExceptExcluded();
  // Drained twice, so that work which the removal itself queues is also done before the checks.
  drain();
  drain();
  EXPECT_FALSE(listed(plain));
  EXPECT_TRUE(listed(excluded));
  EXPECT_EQ(plain->removalsPrepared.load(), 1);
  processing->stop();
  // Tells the fixture that this test has already stopped the processing.
  stopped = true;
  EXPECT_TRUE(processing->getEntityList().empty());
  // Being excluded protects an entity from the bulk removal above, but not from the stop of the
  // processing.
  EXPECT_EQ(excluded->shutdowns.load(), 1);

  // removeAllEntities removes excluded ones too (on a fresh list).
  auto second = Processing::create();
  second->init();
  second->start();
  auto kept = std::make_shared<RecordingEntity>(Vector(), second);
  kept->setExcluded(true);
  second->addEntityWithCallback(kept, Processing::AddedCallback(), true);
  second->removeAllEntities();
  second->getWorker()->invokeAndWait([] {});
  // A second empty task, again to let anything queued by the removal finish first.
  second->getWorker()->invokeAndWait([] {});
  EXPECT_TRUE(second->getEntityList().empty());
  EXPECT_EQ(kept->shutdowns.load(), 1);
  second->stop();
  second->destroy();
}

TEST(ProcessingStages, StopLeavesEntitiesThatNeverStartedAndDestroyReleasesThem) {
  auto processing = Processing::create();
  processing->init();  // initialised, never started
  auto waiting = std::make_shared<RecordingEntity>(Vector(), processing);
  processing->addEntityWithCallback(waiting, Processing::AddedCallback(), true);
  // Stage 1 means initialised but not started, because the processing itself has not been started
  // either.
  ASSERT_EQ(waiting->getStage(), 1);
  ASSERT_EQ(processing->getEntityList().size(), 1u);
  processing->stop();
  // Stop passes over an entity that was never started: it stays listed and is not shut down. That
  // is left to destroy.
  EXPECT_EQ(processing->getEntityList().size(), 1u);
  EXPECT_EQ(waiting->shutdowns.load(), 0);
  processing->destroy();
  EXPECT_TRUE(processing->getEntityList().empty());
  EXPECT_EQ(waiting->shutdowns.load(), 1);
  std::weak_ptr<Processing> watch = processing;
  Processing::releaseCreated();
  processing.reset();
  // The entity was built with a handle to the processing, so it goes as well before the check.
  waiting.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(ProcessingAIManager, StartsEmptyAndReleasesWhatItKeepsWithTheProcessing) {
  auto processing = Processing::create();
  EXPECT_EQ(processing->getAIManager().size(), 0u);
  auto member = std::make_shared<int>(7);
  std::weak_ptr<int> watchMember = member;
  processing->getAIManager().keep(member);
  // From here on only the manager keeps the number alive, so the weak pointer shows what the
  // manager does.
  member.reset();
  EXPECT_EQ(processing->getAIManager().size(), 1u);
  EXPECT_FALSE(watchMember.expired()) << "the manager keeps its members alive";
  std::weak_ptr<Processing> watch = processing;
  Processing::releaseCreated();
  processing.reset();
  // Checked first and fatally, for if the processing were still alive, the next check would say
  // nothing about its members.
  ASSERT_TRUE(watch.expired());
  EXPECT_TRUE(watchMember.expired()) << "the members go with the processing";
}

// --- the mended removal paths ---

TEST_F(ProcessingTest, AnEntityRemovedBeforeItIsInsertedIsNeverInsertedAfterItsShutdown) {
  auto entity = makeEntity();
  // Not being ready keeps the entity out of the list, so the removal below has to find it among
  // those still waiting.
  entity->setReady(false);
  int callbacks = 0;
  processing->addEntityWithCallback(entity, Processing::AddedCallback([&](const std::shared_ptr<Entity>&) { ++callbacks; }), false);
  frame();  // initialised, waiting
  processing->removeEntity(entity);
  drain();
  EXPECT_EQ(entity->shutdowns.load(), 1);
  // Readiness no longer holds it back, so only the earlier removal can keep the next two frames
  // from inserting it.
  entity->setReady(true);
  frame();
  frame();
  EXPECT_FALSE(listed(entity));
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(entity->updates.load(), 0);
  EXPECT_EQ(entity->shutdowns.load(), 1);
}

TEST_F(ProcessingTest, AQueuedRemovalAndARemoveEntityShutTheEntityDownOnce) {
  auto entity = makeEntity();
  processing->addEntity(entity);
  frame();
  // All three calls are made within one task on the worker, so no frame can come between them. Two
  // queued removals and a direct one must still end in a single shutdown.
  processing->getWorker()->invokeAndWait([&] {
    processing->queueRemoval(entity);
    processing->queueRemoval(entity);
    processing->removeEntity(entity);
  });
  frame();
  frame();
  EXPECT_EQ(entity->shutdowns.load(), 1);
  EXPECT_FALSE(listed(entity));
}

// A component whose stop asks the processing about its entities, as game
// clean-up code does: it must not wait for the removal that runs it.
class CountingOnStop : public RecordingComponent {
 public:
  // Stays at -1 until the count made in stop has returned.
  std::atomic<int> countSeen{-1};
  void stop() override {
    RecordingComponent::stop();
    countSeen = getProcessing()->countEntitiesOfType(5);
  }
};

TEST_F(ProcessingTest, AStopThatCountsEntitiesDoesNotDeadlockTheRemoval) {
  auto a = makeEntity(Vector(), 5);
  auto b = makeEntity(Vector(), 5);
  auto part = std::make_shared<CountingOnStop>();
  a->addComponent(part);
  processing->addEntity(a);
  processing->addEntity(b);
  frame();
  processing->removeAllEntities();
  // If the count had to wait for the removal that is running it, this drain would never return.
  drain();
  drain();
  // Only the return of the count is checked. Its value depends on how far the bulk removal has got
  // when this component is stopped.
  EXPECT_GE(part->countSeen.load(), 0);
  EXPECT_TRUE(processing->getEntityList().empty());

  auto c = makeEntity(Vector(), 5);
  auto part2 = std::make_shared<CountingOnStop>();
  c->addComponent(part2);
  processing->addEntity(c);
  frame();
  processing->removeEntity(c);
  drain();
  // Here the number is settled: the earlier entities are gone, and the one being removed still
  // counts while its own stop runs.
  EXPECT_EQ(part2->countSeen.load(), 1);
}

// Adds a companion with immediate insertion from inside its own update,
// while the frame holds the list.
class Spawner : public RecordingEntity {
 public:
  using RecordingEntity::RecordingEntity;
  std::shared_ptr<RecordingEntity> child;
  void update() override {
    RecordingEntity::update();
    if (child) {
      getProcessing()->addEntityWithCallback(child, Processing::AddedCallback(), true);
      // Letting go of the companion makes sure that it is added once and not again in each later
      // frame.
      child.reset();
    }
  }
};

TEST_F(ProcessingTest, AnImmediateAdditionFromInsideAFrameIsQueuedInsteadOfWaitingForItself) {
  auto spawner = std::make_shared<Spawner>(Vector(), processing);
  auto child = makeEntity();
  spawner->child = child;
  processing->addEntity(spawner);
  frame();
  // The frame that made the addition does not list the companion. The following one inserts it and
  // updates it in the same pass, hence the single update below.
  EXPECT_FALSE(listed(child));
  frame();
  EXPECT_TRUE(listed(child));
  EXPECT_EQ(child->updates.load(), 1);
}

// --- messages ---

class RecordingSoundEngine : public framework::engine::SoundEngine {
 public:
  std::atomic<int> starts{0}, stops{0};
  std::atomic<bool> running{false};
  std::vector<std::string> played;
  void init() override {}
  void start() override {
    ++starts;
    running = true;
  }
  void stop() override {
    ++stops;
    running = false;
  }
  void destroy() override {}
  void playSound(const framework::messages::SoundMessage& message) override { played.push_back(message.getSoundName()); }
};

TEST(ProcessingSound, SoundsReachTheEngineOnlyOnceOneIsSetAndItFollowsTheStages) {
  auto processing = Processing::create();
  processing->init();
  auto engine = std::make_shared<RecordingSoundEngine>();
  const Vector zero;
  // No engine is set yet, so this sound is lost. It is not kept for the engine that comes later,
  // as the list of played sounds shows.
  processing->send(framework::messages::SoundMessage("audio/pick.wav", 200, zero, zero, zero));
  processing->setSoundEngine(engine);
  processing->start();
  // The engine was handed over after init but before start, and so it is started along with the
  // processing, once.
  EXPECT_EQ(engine->starts.load(), 1);
  processing->send(framework::messages::SoundMessage("audio/dig.wav", 10, zero, zero, zero));
  // Read without a drain, because a sound is expected to reach the engine before send returns.
  EXPECT_EQ(engine->played, (std::vector<std::string>{"audio/dig.wav"}));
  processing->stop();
  EXPECT_EQ(engine->stops.load(), 1);
  processing->send(framework::messages::SoundMessage("audio/late.wav", 10, zero, zero, zero));
  EXPECT_EQ(engine->played.size(), 1u);  // the bus was cleared by stop
  processing->destroy();
  Processing::releaseCreated();
}

// However the processing ends, the engine it was given is stopped; and a
// destroyed processing lets go of it, since whatever keeps the processing
// afterwards (a process-wide handle, say) must not keep a sound worker
// running up to the program's exit.
struct SoundEndCase {
  const char* name;
  bool stop;
  bool destroy;
};

class ProcessingSoundEnd : public testing::TestWithParam<SoundEndCase> {};

TEST_P(ProcessingSoundEnd, TheEngineIsStoppedAndLetGo) {
  const SoundEndCase& c = GetParam();
  auto processing = Processing::create();
  auto engine = std::make_shared<RecordingSoundEngine>();
  // Given before init here, while the test above does so after it. The engine has to be running
  // after start in either case.
  processing->setSoundEngine(engine);
  processing->init();
  processing->start();
  ASSERT_TRUE(engine->running.load());
  if (c.stop) processing->stop();
  if (c.destroy) {
    processing->destroy();
    EXPECT_FALSE(engine->running.load());
    // The one remaining owner is the test's own handle.
    EXPECT_EQ(engine.use_count(), 1) << "the destroyed processing still holds the engine";
  }
  Processing::releaseCreated();
  std::weak_ptr<Processing> watch = processing;
  processing.reset();
  // In the last case neither stop nor destroy is called, so the engine can only be stopped by the
  // end of the processing itself. This makes sure that the end has really come before the engine
  // is looked at.
  ASSERT_TRUE(watch.expired());
  EXPECT_FALSE(engine->running.load());
}

// The three rows cover the ordinary end, a destroy without a stop before it, and a processing that
// is merely dropped. The last argument makes the case name part of the test name.
INSTANTIATE_TEST_SUITE_P(EveryEnd, ProcessingSoundEnd,
                         testing::Values(SoundEndCase{"StopThenDestroy", true, true},
                                         SoundEndCase{"DestroyWithoutStop", false, true},
                                         SoundEndCase{"DroppedWithoutEither", false, false}),
                         [](const testing::TestParamInfo<SoundEndCase>& info) { return info.param.name; });

TEST_F(ProcessingTest, UnderWaterNoticesSwitchTheFog) {
  std::vector<bool> fog;
  // The test listens only for fog messages but sends water messages, so what it hears was sent by
  // the processing in reply: on when entering the water, off when leaving it.
  processing->getDispatcher().connect<framework::messages::FogMessage>(
      [&](const framework::messages::FogMessage& message) { fog.push_back(message.isEnabled()); });
  processing->send(framework::messages::EnteredWaterMessage());
  processing->send(framework::messages::LeftWaterMessage());
  EXPECT_EQ(fog, (std::vector<bool>{true, false}));
}

class CountingController : public framework::input::GameController {
 public:
  explicit CountingController(std::shared_ptr<Processing> target) : m_Target(std::move(target)) {}
  void poll() override {
    ++polls;
    // Sends from inside the poll, so the thread on which the ping is heard shows where the poll
    // ran.
    if (auto target = m_Target.lock()) target->send(QueuedPing());
  }
  std::atomic<int> polls{0};
  // Weak, since the test keeps the controller in a handle of its own, and a shared pointer here
  // would keep the processing alive just as long.
  std::weak_ptr<Processing> m_Target;
};

TEST(ProcessingController, TheRegisteredControllerIsPolledOncePerFrameOnTheWorker) {
  std::shared_ptr<CountingController> controller;
  framework::input::setGameControllerFactory([&](const std::shared_ptr<Processing>& target) {
    controller = std::make_shared<CountingController>(target);
    return controller;
  });
  auto processing = Processing::create();
  processing->init();
  processing->start();
  // The factory writes to a local of this test, so it is taken back as soon as the processing is
  // up and cannot be called for another one.
  framework::input::setGameControllerFactory(nullptr);
  ASSERT_TRUE(controller);
  std::atomic<int> pings{0};
  std::string pingThread;
  processing->getDispatcher().connect<QueuedPing>([&](const QueuedPing&) {
    ++pings;
    pingThread = framework::platform::currentThreadName();
  });
  for (int i = 0; i < 3; ++i) {
    processing->requestFrame();
    // Each frame is waited for before the next is requested. A request made while the last is
    // still queued would be dropped, and fewer than three polls would be counted.
    processing->getWorker()->invokeAndWait([] {});
  }
  EXPECT_EQ(controller->polls.load(), 3);
  EXPECT_EQ(pings.load(), 3);
  EXPECT_EQ(pingThread, "ProcessingWorker");
  processing->stop();
  processing->destroy();
  Processing::releaseCreated();
}

// --- the whole service under load from several threads ---

class Mover : public RecordingComponent {
 public:
  std::atomic<int> positionsHeard{0};
  void init() override {
    RecordingComponent::init();
    connect<PositionMessage>([this](const PositionMessage&) { ++positionsHeard; });
  }
};

TEST_F(ProcessingTest, EntitiesWithComponentsTakeMessagesFromSeveralThreadsWhileFramesRun) {
  constexpr int kEntities = 40;
  constexpr int kSenders = 4;
  constexpr int kMessagesPerSender = 200;
  std::vector<std::shared_ptr<RecordingEntity>> entities;
  std::vector<std::shared_ptr<Mover>> movers;
  for (int i = 0; i < kEntities; ++i) {
    auto entity = makeEntity(Vector(i, 0, 0, 0));
    auto mover = std::make_shared<Mover>();
    entity->addComponent(mover);
    entity->addComponent(std::make_shared<RecordingComponent>());
    entities.push_back(entity);
    movers.push_back(mover);
    // Even entities go in at once and odd ones wait for the frame below, so both ways are used and
    // all 40 are listed before the senders begin.
    processing->addEntityWithCallback(entity, Processing::AddedCallback(), i % 2 == 0);
  }
  frame();
  std::atomic<int> busHeard{0};
  auto listener = makeEntity();
  processing->addEntityWithCallback(listener, Processing::AddedCallback(), true);
  listener->connectToProcessing<QueuedPing>([&](const QueuedPing&) { ++busHeard; });

  std::atomic<bool> stopFrames{false};
  // Requests come far faster than frames can run. The surplus is dropped while one is queued, so
  // the worker's queue does not fill up with frames.
  std::thread ticker([&] {
    while (!stopFrames) processing->requestFrame();
  });
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([&, s] {
      for (int m = 0; m < kMessagesPerSender; ++m) {
        // 200 is a multiple of 40, so each sender starts at entity 0 and goes round the list five
        // times. The four threads thus tend to meet on the same entities, and each entity gets 20
        // messages.
        auto& entity = entities[(s * kMessagesPerSender + m) % kEntities];
        entity->sendMessage(PositionMessage(Vector(m, s, 0, 0)));
        processing->send(QueuedPing());
      }
    });
  }
  // The senders are joined before the ticker is told to stop, so frames are requested for as long
  // as messages are sent.
  for (auto& t : senders) t.join();
  stopFrames = true;
  ticker.join();
  drain();
  int heard = 0;
  for (auto& mover : movers) heard += mover->positionsHeard.load();
  // 4 senders with 200 messages each make 800. One component of each entity counts positions, so a
  // lost message or a double delivery would change the sum. The pings on the bus must come to the
  // same number.
  EXPECT_EQ(heard, kSenders * kMessagesPerSender);
  EXPECT_EQ(busHeard.load(), kSenders * kMessagesPerSender);
  for (auto& entity : entities) EXPECT_GE(entity->updates.load(), 1);
  processing->stop();
  stopped = true;
  // Stopping the processing reaches the components of each entity, exactly once, even after all
  // the traffic.
  for (auto& mover : movers) EXPECT_EQ(mover->stops.load(), 1);
}

}  // namespace
