// What each key does in play: the receiver fed real key events, its
// bindings the game's own, the player, the menus' bus and the display
// switches recorded in one ordered log.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "framework/Gamestate.h"
#include "tests/input/ReceiverFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace irr;
using namespace inputtest;

// Passes keys on to the game's bindings and keeps what the last release
// answered (whether the key is bound).
class AnswerRecorder : public framework::input::KeyBindings {
 public:
  // Stands between the receiver and the real bindings: each call is passed on unchanged, and its
  // answer is stored on the way back, so the receiver behaves as it would without it.
  explicit AnswerRecorder(std::shared_ptr<framework::input::KeyBindings> bindings) : m_Bindings(std::move(bindings)) {}
  // The assignment is meant: it stores the answer and returns the same value.
  bool handleKeyDown(const SEvent::SKeyInput& key) override { return lastDown = m_Bindings->handleKeyDown(key); }
  bool handleKeyUp(const SEvent::SKeyInput& key) override { return lastUp = m_Bindings->handleKeyUp(key); }
  bool lastDown = false;
  bool lastUp = false;

 private:
  std::shared_ptr<framework::input::KeyBindings> m_Bindings;
};

class KeyBindingsTest : public ReceiverFixture {
 protected:
  // The base SetUp has to run first, since the receiver used below comes from it.
  void SetUp() override {
    ReceiverFixture::SetUp();
    answers = std::make_shared<AnswerRecorder>(makeGameBindings());
    receiver->setKeyBindings(answers);
  }

  // A key pressed and released; what each half sent.
  struct Heard {
    std::vector<std::string> onPress;
    std::vector<std::string> onRelease;
  };
  // Presses and releases one key, collecting each half's log lines separately. The key worker is
  // drained after each half because tool slots are chosen there later. Without that, a slot line
  // could be missed or land in the next key's log.
  Heard pressAndRelease(int code) {
    Heard heard;
    log.clear();
    key(code, true);
    drainKeys();
    heard.onPress = log.lines();
    log.clear();
    key(code, false);
    drainKeys();
    heard.onRelease = log.lines();
    return heard;
  }

  std::shared_ptr<AnswerRecorder> answers;
};

// The line that ends the release of most movement keys, after the input itself was set to 0. It is
// defined before the table because the table copies it during static initialisation, which follows
// the order within the file.
const std::string kStop = "friction 5 (0 1 0 0) @here";

// One key with the lines expected from its press, the lines from its release, the answer of
// handleKeyUp and the debug text logged, if there is one.
struct BindingCase {
  int key;
  std::vector<std::string> onPress;
  std::vector<std::string> onRelease;
  bool boundOnRelease;
  const char* logText;  // "" for none
};

// The part after the @ tells where a line was recorded: at once (@here), on the key worker
// (@Keys), on the menus' bus (@bus) or at a display switch (@display). Movement acts on press and
// is undone on release, while slots, actions, menus and switches act on release alone.
const BindingCase kBindings[] = {
    // Movement: the input on press; its stop on release.
    {KEY_UP, {"forward 1 @here"}, {"forward 0 @here", kStop}, true, ""},
    {KEY_KEY_W, {"forward 1 @here"}, {"forward 0 @here", kStop}, true, ""},
    {KEY_KEY_T, {}, {"forward 0 @here", kStop}, true, ""},
    {KEY_DOWN, {"backward 0.8 @here"}, {"backward 0 @here", kStop}, true, ""},
    {KEY_KEY_S, {"backward 0.8 @here"}, {"backward 0 @here", kStop}, true, ""},
    {KEY_LEFT, {"strafe left 1 @here"}, {"strafe left 0 @here", kStop}, true, ""},
    {KEY_KEY_A, {"strafe left 1 @here"}, {"strafe left 0 @here", kStop}, true, ""},
    {KEY_RIGHT, {"strafe right 1 @here"}, {"strafe right 0 @here", kStop}, true, ""},
    {KEY_KEY_D, {"strafe right 1 @here"}, {"strafe right 0 @here", kStop}, true, ""},
    {KEY_SPACE, {"up 1 @here"}, {"up 0 @here", "fly 0 @here", kStop}, true, ""},
    {KEY_RSHIFT, {"up 1 @here"}, {"up 0 @here", "fly 0 @here", kStop}, true, ""},
    {KEY_LCONTROL, {"down 1 @here"}, {"down 0 @here", kStop}, true, ""},
    {KEY_LSHIFT, {"speed 0.25 @here"}, {"speed 1 @here"}, true, ""},
    // Tool slots, selected later on the worker "Keys".
    {KEY_KEY_1, {}, {"slot 1 @Keys"}, true, ""},
    {KEY_KEY_5, {}, {"slot 5 @Keys"}, true, ""},
    {KEY_KEY_9, {}, {"slot 9 @Keys"}, true, ""},
    {KEY_KEY_0, {}, {"slot 10 @Keys"}, true, ""},
    // Player actions.
    {KEY_KEY_E, {}, {"use @here"}, true, "KEY_E clicked"},
    {KEY_KEY_F, {}, {"explore @here"}, true, "KEY_F clicked"},
    {KEY_KEY_Q, {}, {"throw 1 (1 0 0 0) @here"}, true, "KEY_Q clicked"},
    {KEY_F5, {}, {"camera 0 0 0 @here"}, true, "KEY_F5 clicked"},
    // Menus, toggled through the Processing.
    {KEY_TAB, {}, {"gui 2 8 @bus"}, true, ""},
    {KEY_KEY_C, {}, {"gui 2 9 @bus"}, true, "KEY_C clicked"},
    {KEY_KEY_I, {}, {"gui 2 13 @bus"}, true, "KEY_I clicked"},
    // Display switches.
    {KEY_KEY_M, {}, {"alternate view @display"}, true, "KEY_M clicked"},
    {KEY_F1, {}, {"debug text @display"}, true, "KEY_F1 clicked"},
    {KEY_F2, {}, {"effects @display"}, true, "KEY_F2 clicked"},
    {KEY_F11, {}, {"screenshot @display"}, true, "KEY_F12 clicked"},
    {KEY_F12, {}, {"screenshot @display"}, true, "KEY_F12 clicked"},
    // Bound to nothing, yet counted as bound.
    {KEY_F3, {}, {}, true, ""},
    {KEY_F4, {}, {}, true, ""},
    {KEY_F6, {}, {}, true, ""},
    {KEY_F10, {}, {}, true, ""},
    // Not bound at all.
    {KEY_KEY_G, {}, {}, false, ""},
    {KEY_RCONTROL, {}, {}, false, ""},
};

TEST_F(KeyBindingsTest, EveryKeySendsItsMessagesWithTheirValuesWhereTheyBelong) {
  makePlayer();
  for (const BindingCase& c : kBindings) {
    SCOPED_TRACE("key " + std::to_string(c.key));
    // A new capture for every row, so that the counts below belong to this key only.
    testsupport::LogCapture capture;
    const Heard heard = pressAndRelease(c.key);
    EXPECT_EQ(heard.onPress, c.onPress);
    EXPECT_EQ(heard.onRelease, c.onRelease);
    // Every key down is answered with true, even for keys bound to nothing such as G. Only the
    // answer to the release tells bound from unbound.
    EXPECT_TRUE(answers->lastDown);
    EXPECT_EQ(answers->lastUp, c.boundOnRelease);
    const std::string logText = c.logText;
    // Counts all key texts, so an additional line about some other key fails as well. The check
    // below then looks for the exact text.
    EXPECT_EQ(capture.count("[debug] KEY_"), logText.empty() ? 0u : 1u);
    if (!logText.empty()) {
      EXPECT_EQ(capture.count("[debug] " + logText), 1u);
    }
  }
  // Nothing of it leaves the physics debug drawing switched.
  EXPECT_FALSE(grelk::Gamestate::get().isPhysicsDebugDraw());
}

TEST_F(KeyBindingsTest, WithoutAPlayerOnlyTheGameWideKeysAct) {
  for (const BindingCase& c : kBindings) {
    SCOPED_TRACE("key " + std::to_string(c.key));
    const Heard heard = pressAndRelease(c.key);
    // Movement is the only thing that acts on press, and it needs a player, so every press has to
    // stay silent here.
    EXPECT_TRUE(heard.onPress.empty());
    // The display switches need no player; everything else does.
    const bool display = !c.onRelease.empty() && c.onRelease.front().find("@display") != std::string::npos &&
                         c.key != KEY_KEY_M;
    // M is left out of the display group: its row names a display line, but without a player it
    // must do nothing. For F1 the row's line is still expected, whereas Tab, which goes to the
    // menus, must send nothing.
    EXPECT_EQ(heard.onRelease, display ? c.onRelease : std::vector<std::string>{});
    // Bound keys still answer so.
    EXPECT_EQ(answers->lastUp, c.boundOnRelease);
  }
}

TEST_F(KeyBindingsTest, ControlWithF1SwitchesThePhysicsDebugDrawingSilently) {
  makePlayer();
  for (const int control : {static_cast<int>(KEY_LCONTROL), static_cast<int>(KEY_RCONTROL)}) {
    SCOPED_TRACE("control " + std::to_string(control));
    // Compared with the value before, not with a fixed one, because the state is global. The two
    // passes flip it twice and so leave it as it was found.
    const bool before = grelk::Gamestate::get().isPhysicsDebugDraw();
    testsupport::LogCapture capture;
    key(control, true);
    // Pressing left control also sends its own "down 1" line, which is dropped here so that the
    // log shows only what F1 does.
    log.clear();
    key(KEY_F1, true, false, true);
    key(KEY_F1, false, false, true);
    EXPECT_EQ(grelk::Gamestate::get().isPhysicsDebugDraw(), !before);
    EXPECT_TRUE(log.lines().empty());  // no debug text switch
    EXPECT_EQ(capture.count("KEY_F1"), 0u);
    // Let go only after the log was checked, since releasing left control sends movement lines of
    // its own. The next pass, or pressAndRelease below, clears them.
    key(control, false);
  }
  // F1 alone again is the debug text.
  const Heard heard = pressAndRelease(KEY_F1);
  EXPECT_EQ(heard.onRelease, (std::vector<std::string>{"debug text @display"}));
}

TEST_F(KeyBindingsTest, EscapeLeavesPlayForTheStartMenuThenResumesIt) {
  makePlayer();
  // Mouse look has to be on before the first Escape, because that is what makes Escape leave play.
  // With it off, Escape resumes instead.
  lookAround();
  EXPECT_EQ(pressAndRelease(KEY_ESCAPE).onRelease, (std::vector<std::string>{"gui 0 0 @bus", "leave @bus"}));
  EXPECT_FALSE(receiver->isMouseLook());
  // The same key now takes the other way: mouse look is off and a game is running, so the play
  // screen comes back and the game is resumed.
  EXPECT_EQ(pressAndRelease(KEY_ESCAPE).onRelease, (std::vector<std::string>{"gui 0 2 @bus", "resume @bus"}));
  EXPECT_TRUE(receiver->isMouseLook());
  EXPECT_TRUE(answers->lastUp);
}

TEST_F(KeyBindingsTest, EscapeWithNoGameRunningOnlyFlipsMouseLook) {
  // No player either: Escape needs none.
  gameRunning = false;
  ASSERT_FALSE(receiver->isMouseLook());
  // With mouse look off Escape would resume a game, but none is running, so nothing is sent and
  // only mouse look turns on.
  EXPECT_TRUE(pressAndRelease(KEY_ESCAPE).onRelease.empty());
  EXPECT_TRUE(receiver->isMouseLook());
  // Leaving depends on mouse look alone: it is on now, so the start menu and leave messages are
  // sent although no game runs.
  EXPECT_EQ(pressAndRelease(KEY_ESCAPE).onRelease, (std::vector<std::string>{"gui 0 0 @bus", "leave @bus"}));
  EXPECT_FALSE(receiver->isMouseLook());
}

// Presses and releases overlap here, as in fast typing. Each slot is chosen by its key's release,
// so the releases 3, 7, 0 give slots 3, 7 and 10, the 0 key standing for slot 10.
TEST_F(KeyBindingsTest, DigitsSelectInKeyOrderAfterTheirReleasesWereHandled) {
  makePlayer();
  key(KEY_KEY_3, true);
  key(KEY_KEY_7, true);
  key(KEY_KEY_3, false);
  key(KEY_KEY_0, true);
  key(KEY_KEY_7, false);
  key(KEY_KEY_0, false);
  // Drained once, after all six events, so the selections had the chance to pile up on the worker
  // and must still come out in order.
  drainKeys();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"slot 3 @Keys", "slot 7 @Keys", "slot 10 @Keys"}));
}

}  // namespace
