#pragma once
// What the behaviour component tests stand on: a started Processing with its
// worker "ProcessingWorker", the program clock stood still (the tests set
// it), a log of the messages that reach the dispatchers a test watches, and
// entities brought up by a real entity frame.
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <functional>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/Component.h"
#include "framework/Entity.h"
#include "framework/MessageDispatcher.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/data/DataMap.h"
#include "tests/support/EntityStart.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ProcessingFixture.h"
#include "tests/support/WaitFor.h"

namespace components_test {

using framework::Vector4d;
using testsupport::LogCapture;

// Copies of the messages that reach the watched dispatchers, in the order
// they arrived, from any thread. Each watch names its dispatcher with a
// label ("owner", "bus", ...), so a test can check what went where and in
// which order. Copies may hold entities: stop() (or the destructor) cuts the
// connections and drops the copies, so nothing keeps an entity alive.
class MessageLog {
 public:
  struct Record {
    std::string label;
    std::uint16_t id;
    std::shared_ptr<const framework::messages::Message_base> message;
  };

  MessageLog() = default;
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;
  ~MessageLog() { stop(); }

  template <class M>
  void watch(framework::MessageDispatcher& dispatcher, const std::string& label) {
    std::shared_ptr<State> state = m_State;
    auto connection = dispatcher.connect<M>([state, label](const M& message) {
      std::lock_guard<std::mutex> lock(state->lock);
      state->records.push_back(Record{label, M::id, std::make_shared<const M>(message)});
    });
    std::lock_guard<std::mutex> lock(m_State->lock);
    m_State->connections.push_back(connection);
  }
  template <class M>
  void watch(const std::shared_ptr<framework::Entity>& entity, const std::string& label) {
    watch<M>(entity->getDispatcher(), label);
  }
  // A watch for each of the message types, all under one label.
  template <class... Ms>
  void watchEach(framework::MessageDispatcher& dispatcher, const std::string& label) {
    (watch<Ms>(dispatcher, label), ...);
  }
  template <class... Ms>
  void watchEach(const std::shared_ptr<framework::Entity>& entity, const std::string& label) {
    watchEach<Ms...>(entity->getDispatcher(), label);
  }

  // "label:id" of every record, in order.
  std::vector<std::string> order() const {
    std::vector<std::string> out;
    for (const Record& r : records()) out.push_back(r.label + ":" + std::to_string(r.id));
    return out;
  }
  // The messages of type M that reached the labelled dispatcher, in order.
  template <class M>
  std::vector<M> of(const std::string& label) const {
    std::vector<M> out;
    for (const Record& r : records()) {
      if (r.label != label || r.id != M::id) continue;
      if (auto typed = std::dynamic_pointer_cast<const M>(r.message)) out.push_back(*typed);
    }
    return out;
  }
  template <class M>
  std::size_t count(const std::string& label) const {
    return of<M>(label).size();
  }
  std::size_t size() const { return records().size(); }
  std::vector<Record> records() const {
    std::lock_guard<std::mutex> lock(m_State->lock);
    return m_State->records;
  }
  void clear() {
    std::vector<Record> dropped;
    std::lock_guard<std::mutex> lock(m_State->lock);
    dropped.swap(m_State->records);
  }
  void stop() {
    std::vector<boost::signals2::connection> connections;
    std::vector<Record> dropped;
    {
      std::lock_guard<std::mutex> lock(m_State->lock);
      connections.swap(m_State->connections);
      dropped.swap(m_State->records);
    }
    for (auto& connection : connections) connection.disconnect();
  }

 private:
  struct State {
    mutable std::mutex lock;
    std::vector<Record> records;
    std::vector<boost::signals2::connection> connections;
  };
  std::shared_ptr<State> m_State = std::make_shared<State>();
};

class ComponentFixture : public ::testing::Test {
 protected:
  // Program time at the start of every test, in seconds.
  static constexpr double kStart = 1000.0;

  void SetUp() override {
    clock.set(kStart);
    processing = testsupport::makeProcessing(testsupport::ProcessingStage::Created);
    beforeStart();
    testsupport::advanceProcessing(*processing);
  }
  void TearDown() override {
    log.stop();
    processing->stop();
    dropHandles();
    EXPECT_TRUE(testsupport::endStoppedProcessing(processing)) << "something still holds the processing";
  }

  // Runs between the Processing's creation and its init (services that
  // must be in place before its stages, a sound engine say).
  virtual void beforeStart() {}
  // A fixture that keeps entities or components as members lets them go
  // here: they hold the processing.
  virtual void dropHandles() {}

  // Everything posted to "ProcessingWorker" so far has run.
  void drain() { ASSERT_TRUE(processing->getWorker()->invokeAndWait([] {})); }
  // One entity frame, and the removals it queued. Messages sent before it
  // to handlers bound to "ProcessingWorker" are handled first, and what
  // they queue (an entity added, one removed) is in that frame.
  void frame() {
    drain();
    processing->requestFrame();
    drain();
    drain();
  }
  // Sets the program clock to kStart + seconds, then runs one frame.
  void frameAt(double seconds) {
    clock.set(kStart + seconds);
    frame();
  }
  // Runs the call on "ProcessingWorker" and waits for it.
  void onWorker(const std::function<void()>& call) { ASSERT_TRUE(processing->getWorker()->invokeAndWait(call)); }
  // The call's answer, asked on "ProcessingWorker": for the state of
  // handlers bound there, which other threads may still be sending to.
  template <class F>
  auto askWorker(F call) -> decltype(call()) {
    decltype(call()) answer{};
    onWorker([&] { answer = call(); });
    return answer;
  }

  std::shared_ptr<framework::Entity> makeEntity(const Vector4d& position = Vector4d()) {
    return std::make_shared<framework::Entity>(position, processing);
  }
  // Adds the entity and runs one frame, which brings it up (init, start)
  // unless it waits for something of its own, such as a model node the
  // render thread builds.
  void addEntity(const std::shared_ptr<framework::Entity>& entity) {
    processing->addEntity(entity);
    frame();
  }
  // Adds the entity and runs frames until it has started: its handlers are
  // connected then, so a message sent to it from here on is not lost.
  void addEntityAndWaitUntilStarted(const std::shared_ptr<framework::Entity>& entity) {
    ASSERT_TRUE(testsupport::addEntityAndWaitUntilStarted(*processing, entity, [this] { frame(); }))
        << "the entity never started";
  }
  bool listed(const std::shared_ptr<framework::Entity>& entity) {
    for (const auto& e : processing->getEntityList())
      if (e == entity) return true;
    return false;
  }
  template <class T>
  static bool hasComponent(const std::shared_ptr<framework::Entity>& entity, const std::shared_ptr<T>& component) {
    for (const auto& c : entity->getComponents())
      if (c == component) return true;
    return false;
  }

  testsupport::ManualClock clock;
  std::shared_ptr<framework::Processing> processing;
  MessageLog log;
};

// A data map without a file, shared as the components' save and load take it.
inline std::shared_ptr<framework::data::DataMap> emptyMap() { return std::make_shared<framework::data::DataMap>(); }

// Expects two vectors to agree in all four components.
inline void expectVector(const Vector4d& expected, const Vector4d& actual, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
}

}  // namespace components_test
