/*
 * Checks the one shared game state of the process: it is made on first use, starts out blank, can
 * be used from several threads and joins its workers when it is shut down. Tests reach it through
 * Gamestate::get(), so they all work on the same global object, and the fixture clears it away
 * after each of them. The exit test sets up a running processing, plain workers and a World-like
 * container, then expects one shutdown call to end them all.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "RuntimeTestSupport.h"
#include "framework/Container.h"
#include "framework/Gamestate.h"
#include "game/app/GameData.h"

namespace {

using grelk::Gamestate;
using runtime_test::LogCapture;

// Every test leaves no game state behind.
class GamestateTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Gamestate::shutdown();
    // A factory may refer to locals of its test, as the counting one below does, so it must not be
    // left for a later first use to call.
    Gamestate::setGameDataFactory(nullptr);
  }
};

TEST_F(GamestateTest, FirstUseFromManyThreadsAtOnceMakesOneInstance) {
  std::atomic<int> made{0};
  Gamestate::setGameDataFactory([&made] {
    ++made;
    return std::make_shared<grelk::GameData>("gamestate_test_gamedata.dat");
  });
  // With an instance already there, the threads below would not race to create one and the factory
  // would not be called.
  ASSERT_FALSE(Gamestate::exists());
  std::vector<Gamestate*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Each thread writes only its own slot of a vector that no longer grows, so no lock is needed.
    // The index is captured by value because the loop moves on.
    threads.emplace_back([&, i] { seen[i] = &Gamestate::get(); });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::set<Gamestate*>(seen.begin(), seen.end()).size(), 1u);
  EXPECT_EQ(made.load(), 1);  // the game-data file is read once
  EXPECT_TRUE(Gamestate::get().getGameData());
}

TEST_F(GamestateTest, AfterConstructionHandlesAreEmptyFlagsFalseAndTheViewRangeZero) {
  Gamestate& state = Gamestate::get();
  // This test registers no factory, so even the game data is expected to be missing, unlike in the
  // test above.
  EXPECT_FALSE(state.getPlayer() || state.getWorld() || state.getGraphics() || state.getPhysics() ||
               state.getGui() || state.getGrid() || state.getProcessing() || state.getGameData() ||
               state.getOptions() || state.getIslandManager());
  EXPECT_FALSE(state.isPaused());
  EXPECT_FALSE(state.isPhysicsDebugDraw());
  EXPECT_EQ(state.getViewRange(), (framework::GrelkVector<4, double, 0>()));
  EXPECT_EQ(state.getDeltaTime(), 0.0);
  EXPECT_TRUE(state.getWorkersToStop().empty());
}

TEST_F(GamestateTest, TwoAccessorsBeforeAnyCreationShareOneInstance) {
  Gamestate::get().setPaused(true);
  *grelk::getDeltaTime() = 0.25;
  // The pause was set through get() and the time step through the free function's pointer. Both
  // read back here only if the two routes lead to one instance.
  EXPECT_TRUE(Gamestate::get().isPaused());
  EXPECT_EQ(Gamestate::get().getDeltaTime(), 0.25);
  EXPECT_EQ(&Gamestate::get().pausedFlag(), &Gamestate::get().pausedFlag());
}

// A World-like container: its destroy stage hands its own worker to the
// game state, as the game's World does.
class WorldLike : public grelk::Container {
 public:
  WorldLike() : grelk::Container("World", nullptr) {
    destroy.connect([this] { Gamestate::get().addWorkerToStop(getWorker()); });
  }
};

TEST_F(GamestateTest, TheExitSequenceJoinsEveryWorkerTheProcessingsTooAndLogsExited) {
  LogCapture log;
  auto processing = framework::Processing::create();
  processing->init();
  processing->start();
  Gamestate::get().setProcessing(processing);
  auto entity = std::make_shared<runtime_test::RecordingEntity>(runtime_test::Vector(), processing);
  processing->addEntity(entity);

  auto keys = std::make_shared<framework::Worker>("Keys");
  keys->start();
  auto alreadyStopped = std::make_shared<framework::Worker>("GridChunkHelper");
  alreadyStopped->start();
  alreadyStopped->stop();
  Gamestate::get().addWorkerToStop(keys);
  Gamestate::get().addWorkerToStop(alreadyStopped);

  std::atomic<int> drained{0};
  auto world = std::make_shared<WorldLike>();
  world->runInit();
  world->runStart();
  // Work still queued at exit runs before the join returns.
  for (int i = 0; i < 50; ++i) keys->post([&] { ++drained; });
  world->runStop();
  world->runDestroy();  // on the World thread: only appends its worker
  // The worker is fetched before the container goes, so that its state can still be checked after
  // the shutdown.
  auto worldWorker = world->getWorker();
  world.reset();

  processing->requestFrame();
  auto processingWorker = processing->getWorker();
  processing.reset();

  Gamestate::shutdown();
  EXPECT_FALSE(Gamestate::exists());
  EXPECT_EQ(drained.load(), 50);
  for (auto& worker : {keys, alreadyStopped, worldWorker, processingWorker}) {
    EXPECT_TRUE(worker->isStopped()) << worker->getName();
    // A false result means that the worker refused the task, so nothing can run on it any more.
    EXPECT_FALSE(worker->invokeAndWait([] {})) << worker->getName();
  }
  EXPECT_TRUE(log.contains("[info ] ***********************Exited"));
  // What the Processing still held is shut down, so nothing keeps it alive.
  EXPECT_EQ(entity->shutdowns.load(), 1);
  std::weak_ptr<framework::Processing> watch = entity->getProcessing();
  entity.reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(GamestateTest, ShutdownWithoutAGameStateDoesNothing) {
  LogCapture log;
  Gamestate::shutdown();
  EXPECT_FALSE(log.contains("Exited"));
  EXPECT_FALSE(Gamestate::exists());
}

TEST_F(GamestateTest, HandlesCanBePublishedAndReadFromDifferentThreads) {
  auto processing = framework::Processing::create();
  std::thread publisher([&] {
    for (int i = 0; i < 200; ++i) {
      // Odd turns publish the processing and even ones clear it, so a reader may see either. The
      // last turn, i = 199, leaves it published.
      Gamestate::get().setProcessing(i % 2 ? processing : nullptr);
      Gamestate::get().setViewRange(framework::GrelkVector<4, double, 0>(i, i, i, 0));
    }
  });
  for (int i = 0; i < 200; ++i) {
    auto seen = Gamestate::get().getProcessing();
    EXPECT_TRUE(!seen || seen == processing);
    auto range = Gamestate::get().getViewRange();
    // The writer gives x and z the same number, so a read that mixed two writes, say x = 7 with z
    // = 8, would fail here.
    EXPECT_EQ(range.x, range.z);
  }
  publisher.join();
  processing->stop();
  processing->destroy();
}

}  // namespace
