// The input mapper base: the relay of the eight input reports to their
// handlers, muting, and nothing reaching a mapper that is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/input/InputMapper.h"
#include "tests/input/InputRecorder.h"
#include "tests/support/ProcessingFixture.h"
#include "tests/support/WaitFor.h"

namespace input_mapper_test {

namespace in = framework::input;
namespace msg = framework::messages;
using padtest::InputRecorder;

// The handlers called, by name, shared so that it outlives the mapper.
class Calls {
 public:
  // Locked because handlers run on whichever thread sends the message, while the test reads from
  // its own.
  void add(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Names.push_back(name);
  }
  // Hands out a copy made under the lock, so the caller can compare it while further calls are
  // still being added.
  std::vector<std::string> names() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Names;
  }
  std::size_t count() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Names.size();
  }

 private:
  // Mutable so that the const readers can lock it too.
  mutable std::mutex m_Lock;
  std::vector<std::string> m_Names;
};

// Writes down the name of each handler that is called, so a report relayed to the wrong handler
// shows up as a wrong name.
class NamingMapper : public in::InputMapper {
 public:
  NamingMapper(std::shared_ptr<framework::Processing> processing, std::shared_ptr<Calls> calls)
      : InputMapper(std::move(processing), nullptr), m_Calls(std::move(calls)) {}
  // Detaching has to happen in the most derived destructor. By the time the base destructor runs,
  // m_Calls is released and the overrides are gone, and a message arriving in between would reach
  // a half-destroyed object.
  ~NamingMapper() override { detach(); }

  void update() override { m_Calls->add("update"); }
  void onKey(const msg::KeyMessage&) override { m_Calls->add("onKey"); }
  void onMouse(const msg::MouseMessage&) override { m_Calls->add("onMouse"); }
  void onDPad(const in::GameControllerDPadMessage&) override { m_Calls->add("onDPad"); }
  void onThumbSticks(const in::GameContollerThumbStickMessage&) override { m_Calls->add("onThumbSticks"); }
  void onTriggers(const in::GameContollerTriggerMessage&) override { m_Calls->add("onTriggers"); }
  void onButtonHeld(const in::GameControllerButtonsHeldMessage&) override { m_Calls->add("onButtonHeld"); }
  void onButtonPressed(const in::GameControllerButtonsPressedMessage&) override {
    m_Calls->add("onButtonPressed");
  }
  void onButtonReleased(const in::GameControllerButtonsReleasedMessage&) override {
    m_Calls->add("onButtonReleased");
  }

  using InputMapper::keepConnection;

 private:
  std::shared_ptr<Calls> m_Calls;
};

// Overrides nothing but the per-frame step.
class QuietMapper : public in::InputMapper {
 public:
  using InputMapper::InputMapper;
  void update() override {}
};

// Holds one connected NamingMapper on a Processing that is only created. Messages are sent by
// hand, and the handlers have run when send() returns, so the tests compare right after it without
// waiting.
class InputMapperTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The mapper is released first, so that its connections are gone when the Processing ends. A
    // test that already released it leaves an empty pointer, on which reset does nothing.
    m_Mapper.reset();
    EXPECT_TRUE(testsupport::endStoppedProcessing(m_Processing));
  }

  std::shared_ptr<framework::Processing> m_Processing =
      testsupport::makeProcessing(testsupport::ProcessingStage::Created);
  std::shared_ptr<Calls> m_Calls = std::make_shared<Calls>();
  std::unique_ptr<NamingMapper> m_Mapper = std::make_unique<NamingMapper>(m_Processing, m_Calls);
};

struct RelayCase {
  // A function rather than a stored message, because every report has a type of its own and send()
  // must be called with that type.
  std::function<void(framework::Processing&)> send;
  const char* handler;
};

class RelayTable : public InputMapperTest, public ::testing::WithParamInterface<RelayCase> {};

TEST_P(RelayTable, EachReportReachesItsOwnHandlerOnce) {
  GetParam().send(*m_Processing);
  // Comparing the whole list checks three things at once: the right handler ran, it ran once, and
  // no other handler ran beside it.
  EXPECT_EQ(m_Calls->names(), std::vector<std::string>{GetParam().handler});
}

// The button reports' ids run held 243, released 244, pressed 245.
INSTANTIATE_TEST_SUITE_P(
    Reports, RelayTable,
    ::testing::Values(
        RelayCase{[](framework::Processing& p) { p.send(msg::KeyMessage(true, 87, false, false, false)); }, "onKey"},
        RelayCase{[](framework::Processing& p) { p.send(msg::MouseMessage(1, 2, 3, 4, 0, true, false, false)); },
                  "onMouse"},
        RelayCase{[](framework::Processing& p) { p.send(in::GameControllerDPadMessage(true, false, false, false)); },
                  "onDPad"},
        RelayCase{[](framework::Processing& p) { p.send(in::GameContollerThumbStickMessage(0.5, 0, 0, 0)); },
                  "onThumbSticks"},
        RelayCase{[](framework::Processing& p) { p.send(in::GameContollerTriggerMessage(0.5, 0)); }, "onTriggers"},
        RelayCase{[](framework::Processing& p) { p.send(in::GameControllerButtonsHeldMessage()); }, "onButtonHeld"},
        RelayCase{[](framework::Processing& p) { p.send(in::GameControllerButtonsReleasedMessage()); },
                  "onButtonReleased"},
        RelayCase{[](framework::Processing& p) { p.send(in::GameControllerButtonsPressedMessage()); },
                  "onButtonPressed"}));

// Muting drops input instead of holding it back. Three different reports are sent while the mapper
// is disabled, so that a queue kept for any of them would show after enabling.
TEST_F(InputMapperTest, ADisabledMapperHearsNothingAndReplaysNothingWhenEnabled) {
  EXPECT_TRUE(m_Mapper->isEnabled());
  m_Mapper->disable();
  EXPECT_FALSE(m_Mapper->isEnabled());
  m_Processing->send(msg::KeyMessage(true, 87, false, false, false));
  m_Processing->send(in::GameControllerButtonsPressedMessage());
  m_Processing->send(in::GameContollerThumbStickMessage(1, 0, 0, 0));
  EXPECT_EQ(m_Calls->count(), 0u);

  m_Mapper->enable();
  m_Processing->send(in::GameControllerDPadMessage());
  // Only the D-pad report sent after enable() may be listed. A replay would put onKey,
  // onButtonPressed or onThumbSticks in front of it.
  EXPECT_EQ(m_Calls->names(), std::vector<std::string>{"onDPad"});
}

TEST_F(InputMapperTest, OtherListenersOfTheProcessingStillHearAMutedMappersInput) {
  // The recorder listens to the same Processing, so it shows that disable() mutes this one mapper
  // and does not stop the message for others.
  InputRecorder recorder(*m_Processing);
  m_Mapper->disable();
  m_Processing->send(in::GameControllerButtonsHeldMessage());
  EXPECT_EQ(recorder.ids(), std::vector<std::uint16_t>{243});
  EXPECT_EQ(m_Calls->count(), 0u);
}

TEST_F(InputMapperTest, ADestroyedMapperIsCalledNoMoreNorItsKeptConnections) {
  std::atomic<int> ownSubscription{0};
  // A connection handed to keepConnection lives as long as the mapper. The callback refers to a
  // local counter, which is fine because the mapper is released before the test returns.
  m_Mapper->keepConnection(m_Processing->getDispatcher().connect<msg::KeyMessage>(
      [&ownSubscription](const msg::KeyMessage&) { ++ownSubscription; }));
  m_Processing->send(msg::KeyMessage(true, 87, false, false, false));
  // Both ways of hearing a key must work before the mapper goes, or the unchanged counts at the
  // end would prove nothing.
  ASSERT_EQ(m_Calls->count(), 1u);
  ASSERT_EQ(ownSubscription.load(), 1);

  m_Mapper.reset();
  m_Processing->send(msg::KeyMessage(false, 87, false, false, false));
  m_Processing->send(in::GameControllerButtonsPressedMessage());
  EXPECT_EQ(m_Calls->count(), 1u);
  EXPECT_EQ(ownSubscription.load(), 1);
}

// What a delivery on another thread saw of its mapper's destruction.
struct DeliveryProbe {
  // Set when the handler starts. The test waits for it before it destroys the mapper.
  std::atomic<bool> entered{false};
  std::atomic<bool> destroying{false};
  // Set when the mapper's members are destroyed, which is later than the body of its destructor.
  std::atomic<bool> released{false};
  // What released was at the end of the handler. Kept apart because released itself becomes true
  // in any case once the mapper is gone.
  std::atomic<bool> releasedDuringDelivery{false};
  std::atomic<bool> delivered{false};
};

// Its one stick handler holds on until the mapper's destruction has begun,
// then looks a while for the mapper's members being released under it.
class LingeringMapper : public in::InputMapper {
 public:
  LingeringMapper(std::shared_ptr<framework::Processing> processing, std::shared_ptr<DeliveryProbe> probe)
      : InputMapper(std::move(processing), nullptr), m_Probe(std::move(probe)), m_Member{m_Probe} {}
  // The order matters: the handler waits for destroying, and detach() waits for the handler. With
  // detach() first, each would wait for the other until the handler's wait ran out.
  ~LingeringMapper() override {
    m_Probe->destroying = true;
    detach();
  }
  void update() override {}
  void onThumbSticks(const in::GameContollerThumbStickMessage&) override {
    // A local share of the probe, so the handler does not read m_Probe again after the destructor
    // has begun.
    const std::shared_ptr<DeliveryProbe> probe = m_Probe;  // the handler may outlive nothing it reads
    probe->entered = true;
    testsupport::waitFor([&probe] { return probe->destroying.load(); });
    // With the destructor waiting for this delivery the members stay; the
    // look is only a window for a destructor that does not wait.
    testsupport::waitFor([&probe] { return probe->released.load(); }, std::chrono::milliseconds(300));
    probe->releasedDuringDelivery = probe->released.load();
    probe->delivered = true;
  }

 private:
  // Reports its own destruction, standing for any member a running handler might still use. It has
  // its own share of the probe and so does not depend on m_Probe.
  struct Member {
    std::shared_ptr<DeliveryProbe> probe;
    ~Member() { probe->released = true; }
  };
  std::shared_ptr<DeliveryProbe> m_Probe;
  // Declared after m_Probe, from which it is initialised. Members are destroyed in reverse order,
  // so this one goes first.
  Member m_Member;
};

TEST(InputMapperDestruction, WaitsForADeliveryUnderWayOnAnotherThread) {
  std::shared_ptr<framework::Processing> processing =
      testsupport::makeProcessing(testsupport::ProcessingStage::Created);
  auto probe = std::make_shared<DeliveryProbe>();
  auto mapper = std::make_unique<LingeringMapper>(processing, probe);
  std::thread sender([&processing] { processing->send(in::GameContollerThumbStickMessage(0.5, 0, 0, 0)); });
  // The handler must be running before the mapper is destroyed. Otherwise the mapper might detach
  // before the message arrives, and no delivery would be under way to wait for.
  ASSERT_TRUE(testsupport::waitFor([&probe] { return probe->entered.load(); }));
  // Must block until the handler on the sender thread has returned, and only then release the
  // members.
  mapper.reset();
  sender.join();
  EXPECT_TRUE(probe->delivered.load());
  EXPECT_FALSE(probe->releasedDuringDelivery.load()) << "the mapper was released under a running handler";
  EXPECT_TRUE(probe->released.load());
  EXPECT_TRUE(testsupport::endStoppedProcessing(processing));
}

TEST(InputMapperDefaults, AMapperThatOverridesOnlyUpdateTakesEveryReportAndSendsNothing) {
  std::shared_ptr<framework::Processing> processing =
      testsupport::makeProcessing(testsupport::ProcessingStage::Created);
  {
    InputRecorder recorder(*processing);
    auto handle = std::make_shared<int>(7);
    QuietMapper mapper(processing, handle);
    // One count is the local pointer and the other is the mapper's share of it.
    EXPECT_EQ(handle.use_count(), 2) << "the second handle is kept";
    EXPECT_EQ(mapper.getTarget(), processing);
    processing->send(msg::KeyMessage(true, 87, false, false, false));
    processing->send(msg::MouseMessage());
    processing->send(in::GameControllerDPadMessage(true, true, true, true));
    processing->send(in::GameContollerThumbStickMessage(1, 1, 1, 1));
    processing->send(in::GameContollerTriggerMessage(1, 1));
    processing->send(in::GameControllerButtonsHeldMessage(padtest::onlyA()));
    processing->send(in::GameControllerButtonsPressedMessage(padtest::onlyA()));
    processing->send(in::GameControllerButtonsReleasedMessage(padtest::onlyA()));
    // Eight messages were sent but six are listed, as the recorder keeps no ids for key and mouse
    // messages. The order is simply that of the sends above, and an answer sent by a default
    // handler would add to the list.
    EXPECT_EQ(recorder.ids(), (std::vector<std::uint16_t>{240, 241, 242, 243, 245, 244}))
        << "only the reports themselves";
  }
  EXPECT_TRUE(testsupport::endStoppedProcessing(processing));
}

}  // namespace input_mapper_test
