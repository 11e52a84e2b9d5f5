// The window event receiver: what keys and the mouse become, with a fake
// window (active or not), a fake cursor and a recording player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/input/KeyBindings.h"
#include "tests/input/ReceiverFixture.h"

namespace {

using namespace irr;
using namespace inputtest;

class RecordingBindings : public framework::input::KeyBindings {
 public:
  bool handleKeyDown(const SEvent::SKeyInput& key) override {
    calls.push_back("down " + std::to_string(static_cast<int>(key.Key)));
    return true;
  }
  bool handleKeyUp(const SEvent::SKeyInput& key) override {
    calls.push_back("up " + std::to_string(static_cast<int>(key.Key)));
    return false;
  }
  std::vector<std::string> calls;
};

using EventReceiverTest = ReceiverFixture;

const std::string kOnKeys = " @Keys";

TEST_F(EventReceiverTest, AKeyHeldThreeFramesReportsItsChangeOnceAndEveryFrame) {
  key(KEY_KEY_W, true);
  key(KEY_KEY_W, true);  // the system's auto-repeat adds nothing
  for (int frame = 0; frame < 3; ++frame) receiver->sendHeldKeys();
  key(KEY_KEY_W, false);
  receiver->sendHeldKeys();  // nothing is held any more

  const std::vector<KeyReport> expected = {{true, KEY_KEY_W, false, false, false},
                                           {true, KEY_KEY_W, false, false, true},
                                           {true, KEY_KEY_W, false, false, true},
                                           {true, KEY_KEY_W, false, false, true},
                                           {false, KEY_KEY_W, false, false, false}};
  EXPECT_EQ(takeKeys(), expected);
}

TEST_F(EventReceiverTest, HeldReportsTakeShiftFromTheTableAndChangesFromTheEvent) {
  key(grelk::EventReceiverClass::kRightShift, true, false, false);
  key(KEY_KEY_A, true, false, false);  // the event itself says no Shift
  receiver->sendHeldKeys();
  const std::vector<KeyReport> reports = takeKeys();
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[1], (KeyReport{true, KEY_KEY_A, false, false, false}));
  // Held keys in code order, each with Shift from the table.
  EXPECT_EQ(reports[2], (KeyReport{true, KEY_KEY_A, true, false, true}));
  EXPECT_EQ(reports[3], (KeyReport{true, grelk::EventReceiverClass::kRightShift, true, false, true}));
  EXPECT_TRUE(receiver->isShiftDown());
  EXPECT_FALSE(receiver->isControlDown());
}

TEST_F(EventReceiverTest, AnEventWhileTheWindowIsInactiveLetsGoOfTheHeldKeys) {
  key(KEY_KEY_S, true);
  key(KEY_LSHIFT, true);
  takeKeys();
  receiver->windowReady = false;
  // The release itself is dropped with every other event of an inactive
  // window, but no key may stay down once the window lost the focus.
  key(KEY_KEY_S, false);
  EXPECT_FALSE(receiver->isKeyDown(KEY_KEY_S));
  EXPECT_FALSE(receiver->isShiftDown());
  // Released in key order, Shift still counted while it is down itself.
  EXPECT_EQ(takeKeys(), (std::vector<KeyReport>{{false, KEY_KEY_S, true, false, false},
                                                {false, KEY_LSHIFT, false, false, false}}));
  receiver->windowReady = true;
  receiver->sendHeldKeys();
  EXPECT_TRUE(takeKeys().empty());
}

TEST_F(EventReceiverTest, KeyBindingsAndWidgetsSeeWhatTheyShould) {
  auto bindings = std::make_shared<RecordingBindings>();
  receiver->setKeyBindings(bindings);
  std::vector<EEVENT_TYPE> widgetEvents;
  receiver->setWidgetInput([&](const SEvent& event) { widgetEvents.push_back(event.EventType); });

  key(KEY_ESCAPE, true);
  key(KEY_ESCAPE, true);
  key(KEY_ESCAPE, false);
  mouse(10, 10);
  // Codes beyond the table (none of the engine's named keys) go only to the widgets.
  key(0xFF, true);

  EXPECT_EQ(bindings->calls, (std::vector<std::string>{"down 27", "up 27"}));
  EXPECT_EQ(widgetEvents.size(), 5u);
  EXPECT_EQ(takeKeys().size(), 2u);
}

TEST_F(EventReceiverTest, NothingAtAllWhileTheWorldStops) {
  makePlayer();
  lookAround();
  grelk::Gamestate::get().setPaused(true);
  key(KEY_KEY_W, true);
  mouse(420, 300, EMBSM_LEFT, 0.5f);
  drainKeys();
  EXPECT_TRUE(takeKeys().empty());
  EXPECT_EQ(mouseCount(), 0u);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(receiver->isKeyDown(KEY_KEY_W));
}

TEST_F(EventReceiverTest, MouseLookTurnsThePlayerByTheOffsetFromTheCentre) {
  makePlayer();
  lookAround();
  mouse(410, 304);
  drainKeys();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"turn 0.020000 0.012000 @here"}));
  // The next frame puts the cursor back at the centre.
  receiver->updateMouseLook();
  EXPECT_EQ(cursor->position(), (grelk::CursorPoint{400, 300}));
}

// Back from a menu (Load, Back, Continue): the cursor still stands on the
// button, far below the centre. Until a frame has centred it again, its
// events turn nothing; afterwards the look turns as before.
TEST_F(EventReceiverTest, MouseLookSwitchedOnTurnsNothingUntilTheCursorIsCentred) {
  makePlayer();
  lookAround();
  receiver->setMouseLook(false);
  mouse(400, 560, EMBSM_LEFT);  // the click on a menu button
  receiver->updateMouseLook();
  receiver->setMouseLook(true);
  mouse(400, 560);
  mouse(402, 561);
  drainKeys();
  EXPECT_EQ(log.lines(), std::vector<std::string>{}) << "no turn towards the floor";
  receiver->updateMouseLook();
  EXPECT_EQ(cursor->position(), (grelk::CursorPoint{400, 300}));
  mouse(410, 304);
  drainKeys();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"turn 0.020000 0.012000 @here"}));
}

TEST_F(EventReceiverTest, TheRightButtonDragsInsteadOfTurning) {
  makePlayer();
  lookAround();
  mouse(410, 304, EMBSM_RIGHT);
  mouse(410, 304, EMBSM_RIGHT);
  drainKeys();  // the drag reports run on "Keys"; the turn below runs here
  mouse(410, 304, 0);
  drainKeys();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"right 0 0 0" + kOnKeys, "drag 10 0 4" + kOnKeys,
                                                   "drag 10 0 4" + kOnKeys,
                                                   "turn 0.020000 0.012000 @here"}));
}

TEST_F(EventReceiverTest, TheLeftButtonPressesOnceThenReportsHoldingUntilItIsReleased) {
  makePlayer();
  lookAround();
  mouse(400, 300, EMBSM_LEFT | EMBSM_RIGHT);  // a press during a drag is no tool use
  mouse(400, 300, EMBSM_LEFT);
  mouse(400, 300, EMBSM_LEFT);
  mouse(400, 300, EMBSM_LEFT);
  mouse(400, 300, 0);
  mouse(400, 300, 0);
  drainKeys();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"right 0 0 0" + kOnKeys, "drag 0 0 0" + kOnKeys,
                                                   "left 0 0 0" + kOnKeys, "leftheld 0 0 0" + kOnKeys,
                                                   "leftheld 0 0 0" + kOnKeys}));
}

TEST_F(EventReceiverTest, WithoutMouseLookOnlyTheRawReportAndTheWheelGoOut) {
  makePlayer();
  receiver->setMouseLook(false);
  receiver->updateMouseLook();
  mouse(410, 304, EMBSM_LEFT | EMBSM_RIGHT, 0.5f);
  drainKeys();
  EXPECT_EQ(mouseCount(), 1u);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"wheelup 0 0 0 @here"}));
}

TEST_F(EventReceiverTest, MouseReportCarriesPositionMovementWheelAndButtons) {
  receiver->updateMouseLook();  // last position (0, 0)
  mouse(30, 40, EMBSM_LEFT | EMBSM_MIDDLE, -1.0f);
  std::lock_guard<std::mutex> lock(m_Mutex);
  ASSERT_EQ(mice.size(), 1u);
  const msg::MouseMessage& m = mice[0];
  EXPECT_EQ(m.getX(), 30);
  EXPECT_EQ(m.getY(), 40);
  EXPECT_EQ(m.getDx(), -30);
  EXPECT_EQ(m.getDy(), -40);
  EXPECT_DOUBLE_EQ(m.getWheel(), -1.0);
  EXPECT_TRUE(m.isLeft());
  EXPECT_TRUE(m.isMiddle());
  EXPECT_FALSE(m.isRight());
}

TEST_F(EventReceiverTest, WheelStepsBetweenATenthAndTwoSelectTools) {
  makePlayer();
  struct Case {
    f32 wheel;
    const char* expected;  // nullptr: nothing
  };
  const Case cases[] = {{0.1f, "wheelup"}, {-0.1f, "wheeldown"}, {1.0f, "wheelup"}, {2.0f, nullptr},
                        {-2.0f, nullptr},  {0.05f, nullptr},     {0.0f, nullptr},    {-1.99f, "wheeldown"}};
  for (const Case& c : cases) {
    log.clear();
    mouse(0, 0, 0, c.wheel);
    const std::vector<std::string> lines = log.lines();
    if (c.expected) {
      ASSERT_EQ(lines.size(), 1u) << c.wheel;
      EXPECT_EQ(lines[0].substr(0, lines[0].find(' ')), c.expected) << c.wheel;
    } else {
      EXPECT_TRUE(lines.empty()) << c.wheel;
    }
  }
}

TEST_F(EventReceiverTest, WithoutAPlayerKeysAndRawMouseStillGoOut) {
  auto bindings = std::make_shared<RecordingBindings>();
  receiver->setKeyBindings(bindings);
  lookAround();
  mouse(410, 304, EMBSM_LEFT, 1.0f);
  key(KEY_KEY_E, true);
  EXPECT_EQ(mouseCount(), 1u);
  EXPECT_EQ(takeKeys().size(), 1u);
  EXPECT_EQ(bindings->calls.size(), 1u);
}

TEST_F(EventReceiverTest, AfterTheWorkerStopsNothingIsPosted) {
  makePlayer();
  lookAround();
  receiver->stopWorker();
  mouse(400, 300, EMBSM_LEFT);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(EventReceiverTest, CursorMovesByTheOffsetTimesTheFrameTimeTruncated) {
  grelk::Gamestate::get().setDeltaTime(0.025);
  cursor->moveTo(100, 100);
  receiver->moveCursorRelative(framework::input::SetRelativeMouseCursorPositionMessage(700, -700));
  EXPECT_EQ(cursor->position(), (grelk::CursorPoint{117, 83}));
  // A wild frame time cannot push the cursor past the ends of the range.
  grelk::Gamestate::get().setDeltaTime(1.0e12);
  receiver->moveCursorRelative(framework::input::SetRelativeMouseCursorPositionMessage(700, -700));
  EXPECT_EQ(cursor->position(), (grelk::CursorPoint{117 + 1000000, 83 - 1000000}));

  receiver->setCursorPosition(5, 6);
  EXPECT_EQ(cursor->position(), (grelk::CursorPoint{5, 6}));
  receiver->injectLeftMouseDown();
  receiver->injectLeftMouseUp();
  EXPECT_EQ(receiver->injected, (std::vector<bool>{true, false}));
}

TEST_F(EventReceiverTest, KeysWorkerIsJoinedAtExit) {
  const auto workers = grelk::Gamestate::get().getWorkersToStop();
  ASSERT_EQ(workers.size(), 1u);
  EXPECT_EQ(workers.front()->getName(), "Keys");
  EXPECT_EQ(workers.front(), receiver->getKeysWorker());
}

}  // namespace
