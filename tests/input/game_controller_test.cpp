// The game controller: the six reports of every connected pad per poll,
// shaped, in order, with each pad's button edges its own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/input/XInputController.h"
#include "tests/input/InputRecorder.h"
#include "tests/support/ProcessingFixture.h"
#include "tests/support/WaitFor.h"

namespace game_controller_test {

using framework::input::XInputController;
using namespace framework::platform;
using namespace padtest;

// Expected ids of one pad's poll, in sending order. 245 comes before 244, so the pressed report
// precedes the released one although its id is higher. The tests index a poll by this order: entry
// 3 is held, 4 pressed and 5 released.
const std::vector<std::uint16_t> kOnePad{240, 241, 242, 243, 245, 244};

// Holds a controller over fake pads and a Processing that is only created, not started, so a poll
// happens just where a test calls it. The Processing is declared first because the recorder and
// the controller are both built from it.
class GameControllerTest : public ::testing::Test {
 protected:
  // The recorder, built on a reference to the Processing, and the controller go first, so that
  // neither is left when the Processing is ended.
  void TearDown() override {
    m_Recorder.reset();
    m_Controller.reset();
    EXPECT_TRUE(testsupport::endStoppedProcessing(m_Processing));
  }

  std::shared_ptr<framework::Processing> m_Processing =
      testsupport::makeProcessing(testsupport::ProcessingStage::Created);
  std::shared_ptr<FakePads> m_Pads = std::make_shared<FakePads>();
  std::unique_ptr<InputRecorder> m_Recorder = std::make_unique<InputRecorder>(*m_Processing);
  std::unique_ptr<XInputController> m_Controller = std::make_unique<XInputController>(m_Processing, m_Pads);
};

TEST_F(GameControllerTest, WithNoPadNothingIsSent) {
  m_Controller->poll();
  m_Controller->poll();
  EXPECT_EQ(m_Recorder->size(), 0u);
  // The pads are refreshed once per poll even when none is connected, which is how a pad plugged
  // in later can be noticed.
  EXPECT_EQ(m_Pads->refreshes(), 2);
}

TEST_F(GameControllerTest, SendsTheSixReportsOfAPadShaped) {
  PadState state;
  // Two D-pad directions and two buttons share one bit field. The D-pad bits must end up in the
  // first report only, so the held flags expected below are just b and start.
  state.buttons = kPadDPadUp | kPadDPadRight | kPadB | kPadStart;
  state.thumbLX = 15000;
  state.thumbLY = -20000;
  state.thumbRX = 32767;
  state.thumbRY = 4000;  // under the per-axis offset
  state.leftTrigger = 128;
  state.rightTrigger = 250;
  m_Pads->connect(0, state);
  m_Controller->poll();

  const std::vector<Recorded> sent = m_Recorder->all();
  ASSERT_EQ(m_Recorder->ids(), kOnePad);
  EXPECT_EQ(sent[0].values, (std::array<double, 4>{1, 0, 0, 1}));  // up, down, left, right
  // The expected stick values fit an offset of 5000, a range of 18000 and a cube that keeps the
  // sign: (15000 - 5000) / 18000 = 5/9, cubed 0.171468, and for -20000 it is 5/6, cubed and
  // negated -0.578704. A full 32767 would pass 1 and is held at 1.
  EXPECT_NEAR(sent[1].values[0], 0.171468, 5e-5);
  EXPECT_NEAR(sent[1].values[1], -0.578704, 5e-5);
  EXPECT_NEAR(sent[1].values[2], 1.0, 1e-12);
  // Compared exactly: an axis under the offset must give a true zero, not a small remainder that
  // would let the player drift.
  EXPECT_EQ(sent[1].values[3], 0.0);
  // Triggers fit the same curve with an offset of 5 and a range of 245: (128 - 5) / 245 = 0.50204,
  // cubed 0.126537, while 250 reaches exactly 1.
  EXPECT_NEAR(sent[2].values[0], 0.126537, 1e-6);
  EXPECT_NEAR(sent[2].values[1], 1.0, 1e-12);
  GameControllerButtons held;
  held.b = true;
  held.start = true;
  EXPECT_TRUE(sameButtons(sent[3].buttons, held));
  // A pad seen for the first time is compared with nothing held, so whatever is already down
  // counts as pressed.
  EXPECT_TRUE(sameButtons(sent[4].buttons, held)) << "pressed at the first poll";
  EXPECT_TRUE(sameButtons(sent[5].buttons, GameControllerButtons{})) << "nothing released";
}

// Pairs a bit of the pad's button field with the message flag it must set. The flag is a pointer
// to member, so one test body can serve every row.
struct ButtonBitCase {
  std::uint16_t bit;
  bool GameControllerButtons::*flag;
};

class ButtonBits : public GameControllerTest, public ::testing::WithParamInterface<ButtonBitCase> {};

TEST_P(ButtonBits, EachBitIsItsOwnFlag) {
  m_Pads->connect(0, padPressing(GetParam().bit));
  m_Controller->poll();
  GameControllerButtons expected;
  // Sets the one flag named by the row and leaves the others at their default, so the expectation
  // also covers the flags that must stay off.
  expected.*(GetParam().flag) = true;
  const std::vector<Recorded> held = m_Recorder->withId(243);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_TRUE(sameButtons(held[0].buttons, expected)) << "bit " << GetParam().bit;
}

INSTANTIATE_TEST_SUITE_P(Bits, ButtonBits,
                         ::testing::Values(ButtonBitCase{kPadStart, &GameControllerButtons::start},
                                           ButtonBitCase{kPadBack, &GameControllerButtons::back},
                                           ButtonBitCase{kPadLeftThumb, &GameControllerButtons::leftThumb},
                                           ButtonBitCase{kPadRightThumb, &GameControllerButtons::rightThumb},
                                           ButtonBitCase{kPadLeftShoulder, &GameControllerButtons::leftShoulder},
                                           ButtonBitCase{kPadRightShoulder, &GameControllerButtons::rightShoulder},
                                           ButtonBitCase{kPadA, &GameControllerButtons::a},
                                           ButtonBitCase{kPadB, &GameControllerButtons::b},
                                           ButtonBitCase{kPadX, &GameControllerButtons::x},
                                           ButtonBitCase{kPadY, &GameControllerButtons::y}));

// One poll per step: what the pad holds, and what must come of it.
struct EdgeStep {
  std::uint16_t held;
  bool heldA, pressedA, releasedA;
};

TEST_F(GameControllerTest, HoldingAndReleasingAMakesOneEdgeEach) {
  // Down, still down, up, still up: the edges belong to the first and third polls, and the second
  // and fourth must show none.
  const std::vector<EdgeStep> steps{
      {kPadA, true, true, false}, {kPadA, true, false, false}, {0, false, false, true}, {0, false, false, false}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Emptied before each poll, so that entries 0 to 5 are this poll's reports and the fixed
    // indexes below hold.
    m_Recorder->clear();
    // Connecting the same slot again replaces its state and is no new plugging in, since the
    // second step expects no second press.
    m_Pads->connect(0, padPressing(steps[i].held));
    m_Controller->poll();
    const std::vector<Recorded> sent = m_Recorder->all();
    ASSERT_EQ(m_Recorder->ids(), kOnePad) << "poll " << i;
    EXPECT_EQ(sent[3].buttons.a, steps[i].heldA) << "held, poll " << i;
    EXPECT_EQ(sent[4].buttons.a, steps[i].pressedA) << "pressed, poll " << i;
    EXPECT_EQ(sent[5].buttons.a, steps[i].releasedA) << "released, poll " << i;
  }
}

TEST_F(GameControllerTest, TwoPadsSendInPadOrderAndMakeNoPhantomEdges) {
  m_Pads->connect(0, padPressing(kPadA));
  // Slot 1 stays empty on purpose, so the controller has to skip a gap and go on to the next pad.
  m_Pads->connect(2, padPressing(kPadB));
  for (int poll = 0; poll < 3; ++poll) m_Controller->poll();

  std::vector<std::uint16_t> expectedIds;
  // Three polls of two pads make six rounds of the six ids, 36 reports in all, each pad's six
  // staying together.
  for (int report = 0; report < 6; ++report) expectedIds.insert(expectedIds.end(), kOnePad.begin(), kOnePad.end());
  ASSERT_EQ(m_Recorder->ids(), expectedIds);

  // Pad 0 pressed A once and pad 2 B once, at the first poll; nothing was
  // released, however the pads' buttons differ.
  const std::vector<Recorded> pressed = m_Recorder->withId(245);
  GameControllerButtons onlyB;
  onlyB.b = true;
  EXPECT_TRUE(sameButtons(pressed[0].buttons, onlyA()));
  EXPECT_TRUE(sameButtons(pressed[1].buttons, onlyB));
  // Six pressed reports came in, two per poll. Entries 0 and 1 are the first poll's, checked
  // above, and entries 2 to 5 belong to the later polls, where both buttons are merely held.
  for (std::size_t i = 2; i < pressed.size(); ++i) {
    EXPECT_TRUE(sameButtons(pressed[i].buttons, GameControllerButtons{})) << "pressed report " << i;
  }
  // If the pads shared one previous state, pad 2's B would be compared with pad 0's A, and every
  // poll would report A released and B pressed anew.
  for (const Recorded& released : m_Recorder->withId(244)) {
    EXPECT_TRUE(sameButtons(released.buttons, GameControllerButtons{}));
  }
}

TEST_F(GameControllerTest, APadPulledOutReleasesWhatItHeldOnce) {
  m_Pads->connect(0, padPressing(kPadA));
  m_Pads->connect(1, padPressing(0));
  m_Controller->poll();
  m_Pads->disconnect(0);
  m_Pads->disconnect(1);
  // Drops the reports of the connected poll, so that only what the unplugging causes is left to
  // compare.
  m_Recorder->clear();
  m_Controller->poll();
  // The second poll shows that the release is not repeated while the pad stays away.
  m_Controller->poll();

  // A missing pad sends none of its usual six reports. Pad 0 gets the released report alone
  // because A was down, and pad 1 gets nothing.
  ASSERT_EQ(m_Recorder->ids(), std::vector<std::uint16_t>{244}) << "pad 1 held nothing";
  EXPECT_TRUE(sameButtons(m_Recorder->all()[0].buttons, onlyA()));

  // Plugged in again with A still down: a new press.
  m_Pads->connect(0, padPressing(kPadA));
  m_Controller->poll();
  const std::vector<Recorded> pressed = m_Recorder->withId(245);
  // The recorder was not cleared after the unplugging, but the id check above showed no pressed
  // report there, so the single one found is the new press.
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_TRUE(sameButtons(pressed[0].buttons, onlyA()));
}

TEST_F(GameControllerTest, AControllerOutlivingItsProcessingSendsNothing) {
  m_Pads->connect(0, padPressing(kPadA));
  // The recorder is built on a reference to the Processing and therefore has to go before it.
  m_Recorder.reset();
  std::weak_ptr<framework::Processing> watch = m_Processing;
  EXPECT_TRUE(testsupport::endStoppedProcessing(m_Processing)) << "the controller must not keep it";
  // Expires only if nobody shares ownership any more, neither the fixture's own pointer after the
  // call nor the controller, which still exists here.
  EXPECT_TRUE(watch.expired());
  m_Controller->poll();
  // Without its Processing the controller gives up before it even reads the pads.
  EXPECT_EQ(m_Pads->refreshes(), 0);
}

// The Processing makes the registered controller in its init stage and
// polls it at the start of each entity frame, on "ProcessingWorker".
TEST(GameControllerPolling, TheProcessingPollsItsControllerEveryFrame) {
  auto pads = std::make_shared<FakePads>();
  pads->connect(0, padPressing(kPadA));
  // The factory keeps its own share of the pads, so the controller it makes reads the same fake
  // pads this test watches.
  framework::input::setGameControllerFactory([pads](const std::shared_ptr<framework::Processing>& target) {
    return std::make_shared<XInputController>(target, pads);
  });
  // Takes the factory back however the test ends, including an early return from a failed ASSERT,
  // so that later tests do not get a controller on these pads.
  struct Unregister {
    ~Unregister() { framework::input::setGameControllerFactory(nullptr); }
  } unregister;

  std::shared_ptr<framework::Processing> processing =
      testsupport::makeProcessing(testsupport::ProcessingStage::Created);
  {
    InputRecorder recorder(*processing);
    testsupport::advanceProcessing(*processing, testsupport::ProcessingStage::Started);
    EXPECT_EQ(recorder.size(), 0u) << "nothing is polled before a frame";
    processing->requestFrame();
    ASSERT_TRUE(testsupport::waitFor([&] { return recorder.size() >= kOnePad.size(); }));
    // Waiting for an empty job on the worker lets the frame under way come to its end, so the
    // exact comparisons below would also show reports sent beyond the first six.
    ASSERT_TRUE(processing->getWorker()->invokeAndWait([] {}));
    EXPECT_EQ(recorder.ids(), kOnePad);
    EXPECT_EQ(pads->refreshes(), 1);
  }
  // This Processing was started, unlike the fixture's, and so is ended by the other helper. The
  // recorder's scope has closed by now.
  EXPECT_TRUE(testsupport::endProcessing(processing));
}

}  // namespace game_controller_test
