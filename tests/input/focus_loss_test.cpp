// A window that loses the focus hears no releases: every held key is let go
// as if the user had released it, so nothing keeps moving the player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Gamestate.h"
#include "tests/input/ReceiverFixture.h"

namespace {

using namespace irr;
using namespace inputtest;

class FocusLossTest : public ReceiverFixture {
 protected:
  void SetUp() override {
    ReceiverFixture::SetUp();
    receiver->setKeyBindings(makeGameBindings());
    makePlayer();
  }

  // The last line that starts with the prefix, or "" when none does.
  std::string lastLine(const std::string& prefix) const {
    std::string last;
    for (const std::string& line : log.lines()) {
      if (line.compare(0, prefix.size(), prefix) == 0) last = line;
    }
    return last;
  }
};

// How the window's loss of the focus reaches the receiver.
enum class FocusLostBy { FramePoll, EventOfInactiveWindow };

class FocusLossPaths : public FocusLossTest, public testing::WithParamInterface<FocusLostBy> {
 protected:
  void loseFocus() {
    receiver->windowReady = false;
    if (GetParam() == FocusLostBy::FramePoll) receiver->windowInactive();
    else mouse(10, 10);
  }
};

TEST_P(FocusLossPaths, WalkingForwardStopsWhenTheWindowLosesTheFocusWithWHeld) {
  key(KEY_KEY_W, true);
  ASSERT_EQ(lastLine("forward"), "forward 1 @here");
  takeKeys();
  loseFocus();
  // The last forward input is 0.0, followed by the stopping friction.
  EXPECT_EQ(lastLine("forward"), "forward 0 @here");
  EXPECT_EQ(log.lines().back(), "friction 5 (0 1 0 0) @here");
  EXPECT_EQ(takeKeys(), (std::vector<KeyReport>{{false, KEY_KEY_W, false, false, false}}));
  EXPECT_FALSE(receiver->isKeyDown(KEY_KEY_W));
  // The release that comes later, to an inactive window, changes nothing;
  // back in focus, W is not reported as held.
  key(KEY_KEY_W, false);
  receiver->windowReady = true;
  receiver->sendHeldKeys();
  EXPECT_TRUE(takeKeys().empty());
  EXPECT_EQ(lastLine("forward"), "forward 0 @here");
}

INSTANTIATE_TEST_SUITE_P(Paths, FocusLossPaths,
                         testing::Values(FocusLostBy::FramePoll, FocusLostBy::EventOfInactiveWindow));

TEST_F(FocusLossTest, EveryHeldKeyIsReleasedThroughItsBindingInKeyOrder) {
  key(KEY_SPACE, true);
  key(KEY_KEY_A, true);
  key(KEY_LSHIFT, true);
  log.clear();
  takeKeys();
  receiver->windowInactive();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"up 0 @here", "fly 0 @here", "friction 5 (0 1 0 0) @here",
                                                   "strafe left 0 @here", "friction 5 (0 1 0 0) @here",
                                                   "speed 1 @here"}));
  // Shift counts for the keys before it and no longer for itself.
  EXPECT_EQ(takeKeys(), (std::vector<KeyReport>{{false, KEY_SPACE, true, false, false},
                                                {false, KEY_KEY_A, true, false, false},
                                                {false, KEY_LSHIFT, false, false, false}}));
  // A second frame without the focus has nothing left to release.
  log.clear();
  receiver->windowInactive();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(takeKeys().empty());
}

TEST_F(FocusLossTest, KeysThatActOnTheirReleaseDoNothingWhenTheFocusIsLost) {
  // Alt-tab with Escape, E or F12 held: the user never released them, so no
  // menu opens, nothing is used and no screenshot is taken; a held movement
  // key still stops.
  lookAround();
  for (EKEY_CODE code : {KEY_ESCAPE, KEY_KEY_E, KEY_F12, KEY_KEY_W}) key(code, true);
  log.clear();
  takeKeys();
  receiver->windowInactive();
  drainKeys();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"forward 0 @here", "friction 5 (0 1 0 0) @here"}));
  EXPECT_EQ(takeKeys(), (std::vector<KeyReport>{{false, KEY_ESCAPE, false, false, false},
                                                {false, KEY_KEY_E, false, false, false},
                                                {false, KEY_KEY_W, false, false, false},
                                                {false, KEY_F12, false, false, false}}));
  EXPECT_TRUE(receiver->isMouseLook());
}

TEST_F(FocusLossTest, TheMouseButtonsAreLetGoSoTheNextPressUsesTheToolAgain) {
  lookAround();
  mouse(400, 300, EMBSM_LEFT);
  receiver->windowInactive();
  receiver->windowReady = true;
  mouse(400, 300, EMBSM_LEFT);
  drainKeys();
  // Two presses, not one press and a hold.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"left 0 0 0 @Keys", "left 0 0 0 @Keys"}));
}

TEST_F(FocusLossTest, NothingIsReleasedWhileTheWorldStops) {
  key(KEY_KEY_W, true);
  log.clear();
  takeKeys();
  grelk::Gamestate::get().setPaused(true);
  receiver->windowInactive();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(takeKeys().empty());
}

}  // namespace
