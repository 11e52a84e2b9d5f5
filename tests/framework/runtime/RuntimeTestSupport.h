#pragma once
// Helpers for the runtime tests: a log capture, recording entities and
// components, and a fixture that owns a started Processing and drives its
// frames to completion.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/Component.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProcessingFixture.h"

namespace runtime_test {

using Vector = framework::GrelkVector<4, double, 0>;

using LogCapture = testsupport::LogCapture;

// Counts what its entity does to it.
class RecordingComponent : public framework::component::Component {
 public:
  std::atomic<int> inits{0}, starts{0}, updates{0}, stops{0}, activations{0}, deactivations{0};
  // Shared, because a component may outlive the test body that reads it.
  std::shared_ptr<std::vector<std::string>> trace;
  std::string name;

  void init() override { ++inits; note("init"); }
  void start() override { ++starts; note("start"); }
  void update() override { ++updates; note("update"); }
  void stop() override { ++stops; note("stop"); }
  void onActivate() override { ++activations; note("activate"); }
  void onDeactivate() override { ++deactivations; note("deactivate"); }

 private:
  void note(const char* what) {
    if (trace) trace->push_back(name + ":" + what);
  }
};

class RecordingEntity : public framework::Entity {
 public:
  RecordingEntity(const Vector& position, const std::shared_ptr<framework::Processing>& processing,
                  unsigned sceneType = 0)
      : framework::Entity(position, processing) {
    setSceneType(sceneType);
  }
  std::atomic<int> updates{0}, shutdowns{0}, removalsPrepared{0};

  void update() override { ++updates; }
  void onShutdown() override { ++shutdowns; }
  void prepareRemoval() override { ++removalsPrepared; }
};

// A started Processing; stop and destroy at the end unless a test did.
class ProcessingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    processing = testsupport::makeProcessing();
  }
  void TearDown() override {
    if (!stopped) processing->stop();
    EXPECT_TRUE(testsupport::endStoppedProcessing(processing)) << "something still holds the processing";
  }

  // Everything posted so far has run.
  void drain() { ASSERT_TRUE(processing->getWorker()->invokeAndWait([] {})); }
  // One whole frame, and the removal pass it may have posted.
  void frame() {
    processing->requestFrame();
    drain();
    drain();
  }
  std::shared_ptr<RecordingEntity> makeEntity(const Vector& position = Vector(), unsigned sceneType = 0) {
    return std::make_shared<RecordingEntity>(position, processing, sceneType);
  }
  bool listed(const std::shared_ptr<framework::Entity>& entity) {
    for (auto& e : processing->getEntityList())
      if (e == entity) return true;
    return false;
  }
  // Blocks the worker until the returned promise is fulfilled.
  std::promise<void> holdWorker() {
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    processing->getWorker()->post([open] { open.wait(); });
    return gate;
  }

  std::shared_ptr<framework::Processing> processing;
  bool stopped = false;
};

}  // namespace runtime_test
