#include <gtest/gtest.h>

#include <atomic>
#include <boost/signals2/signal.hpp>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/Container.h"
#include "framework/Worker.h"
#include "framework/platform/ThreadName.h"

namespace {

// A container like World: one function per stage, each recording where and
// in which order it ran.
class RecordingContainer : public grelk::Container {
 public:
  RecordingContainer(const std::string& name, const std::shared_ptr<framework::Worker>& worker)
      : grelk::Container(name, worker) {
    init.connect([this] { record("init"); });
    start.connect([this] { record("start"); });
    stop.connect([this] { record("stop"); });
    destroy.connect([this] { record("destroy"); });
  }

  void record(const std::string& stage) {
    trace.push_back(stage + "@" + framework::platform::currentThreadName());
  }

  std::vector<std::string> trace;  // written on the worker, read after the waits
};

TEST(Container, WithoutAWorkerItMakesOneNamedAfterItselfAndRunsAllFourStagesThere) {
  RecordingContainer world("World", nullptr);
  EXPECT_TRUE(world.ownsItsWorker());
  EXPECT_EQ(world.getWorker()->getName(), "World");
  EXPECT_TRUE(world.getWorker()->isStopped());  // started by runInit only
  EXPECT_TRUE(world.runInit());
  EXPECT_FALSE(world.getWorker()->isStopped());
  EXPECT_TRUE(world.runStart());
  EXPECT_TRUE(world.runStop());
  EXPECT_TRUE(world.runDestroy());
  EXPECT_EQ(world.trace,
            (std::vector<std::string>{"init@World", "start@World", "stop@World", "destroy@World"}));
  // The container never stops its worker; whoever takes the handle does.
  EXPECT_FALSE(world.getWorker()->isStopped());
  world.getWorker()->stopAndJoin();
}

TEST(Container, AGivenWorkerIsNeverStartedAndStagesCalledOnItRunInline) {
  auto shared = std::make_shared<framework::Worker>("World");
  {
    RecordingContainer unstarted("Graphics", shared);
    EXPECT_FALSE(unstarted.ownsItsWorker());
    EXPECT_FALSE(unstarted.runInit());  // nothing runs on a stopped worker
    EXPECT_TRUE(shared->isStopped());
    EXPECT_TRUE(unstarted.trace.empty());
  }

  RecordingContainer world("World", shared);
  shared->start();
  auto graphics = std::make_unique<RecordingContainer>("Graphics", shared);
  bool initReturnedAfterStage = false;
  // As the World's init does for Graphics and Physics: from the worker's own
  // thread the stage runs at once instead of waiting for itself.
  ASSERT_TRUE(shared->invokeAndWait([&] {
    graphics->runInit();
    initReturnedAfterStage = graphics->trace.size() == 1;
  }));
  EXPECT_TRUE(initReturnedAfterStage);
  EXPECT_EQ(graphics->trace, (std::vector<std::string>{"init@World"}));
  graphics.reset();  // the destructor leaves the shared worker alone
  EXPECT_FALSE(shared->isStopped());
  shared->stopAndJoin();
}

TEST(Container, DisconnectAllCutsEveryKeptConnectionAndEmptiesTheList) {
  boost::signals2::signal<void()> bus;
  RecordingContainer world("World", nullptr);
  world.disconnectAll();  // an empty list: nothing happens
  int heard = 0;
  world.keepConnection(bus.connect([&] { ++heard; }));
  world.keepConnection(bus.connect([&] { ++heard; }));
  bus();
  EXPECT_EQ(heard, 2);
  world.disconnectAll();
  bus();
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(bus.num_slots(), 0u);
  world.disconnectAll();  // the list is empty again: nothing to cut twice
}

class StopProbe : public grelk::Container {
 public:
  StopProbe(boost::signals2::signal<void()>& bus) : grelk::Container("StopProbe", nullptr), m_Bus(bus) {
    stop.connect([this] {
      m_Bus();  // fired from inside the stop stage
      slotsDuringStop = m_Bus.num_slots();
    });
    keepConnection(m_Bus.connect([this] { ++handled; }));
  }
  boost::signals2::signal<void()>& m_Bus;
  std::size_t slotsDuringStop = 99;
  int handled = 0;
};

TEST(Container, NoKeptHandlerRunsWhileTheContainerStops) {
  boost::signals2::signal<void()> bus;
  StopProbe probe(bus);
  probe.runInit();
  probe.runStop();
  EXPECT_EQ(probe.handled, 0);
  EXPECT_EQ(probe.slotsDuringStop, 0u);
  probe.getWorker()->stopAndJoin();
}

TEST(Container, StagesFiredFromAnotherThreadWaitUntilTheyHaveRun) {
  RecordingContainer world("World", nullptr);
  std::thread driver([&] {
    world.runInit();
    world.runStart();
  });
  driver.join();
  EXPECT_EQ(world.trace, (std::vector<std::string>{"init@World", "start@World"}));
  world.getWorker()->stopAndJoin();
}

}  // namespace
