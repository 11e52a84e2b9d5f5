// Keys while the menus hold the keyboard: a letter typed into a text box is
// text only, a menu outside play hears its own keys but the game's bindings
// rest (Escape aside), and a key goes on releasing where its press went.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/input/ReceiverFixture.h"

namespace {

using namespace irr;
using namespace inputtest;
using Holder = grelk::GraphicsInput::KeyboardHolder;

class KeyboardHolderTest : public ReceiverFixture {
 protected:
  void SetUp() override {
    ReceiverFixture::SetUp();
    makePlayer();
    receiver->setKeyBindings(makeGameBindings());
    receiver->setWidgetInput([this](const SEvent& event) {
      if (event.EventType == EET_KEY_INPUT_EVENT) widgetKeys.push_back(static_cast<int>(event.KeyInput.Key));
    });
    receiver->setKeyboardQuery([this] { return holder; });
  }

  void pressAndRelease(int code) {
    key(code, true);
    key(code, false);
    drainKeys();
  }

  Holder holder = Holder::Game;
  std::vector<int> widgetKeys;
};

TEST_F(KeyboardHolderTest, WhoHoldsTheKeyboardDecidesWhereAKeyGoes) {
  struct Case {
    Holder holder;
    int key;
    std::vector<KeyReport> bus;
    std::vector<std::string> game;
  };
  const Case cases[] = {
      // A "c" in a world name or in feedback text opens no crafting window.
      {Holder::TextBox, KEY_KEY_C, {}, {}},
      {Holder::TextBox, KEY_KEY_W, {}, {}},
      // The start menu hears its C (its own key) but crafting stays shut.
      {Holder::Menu, KEY_KEY_C, {{true, KEY_KEY_C, false, false, false}, {false, KEY_KEY_C, false, false, false}}, {}},
      {Holder::Menu, KEY_KEY_W, {{true, KEY_KEY_W, false, false, false}, {false, KEY_KEY_W, false, false, false}}, {}},
      // In play the same key is the game's.
      {Holder::Game,
       KEY_KEY_C,
       {{true, KEY_KEY_C, false, false, false}, {false, KEY_KEY_C, false, false, false}},
       {"gui 2 9 @bus"}},
  };
  for (const Case& c : cases) {
    holder = c.holder;
    widgetKeys.clear();
    log.clear();
    takeKeys();
    pressAndRelease(c.key);
    SCOPED_TRACE("holder " + std::to_string(static_cast<int>(c.holder)) + ", key " + std::to_string(c.key));
    EXPECT_EQ(takeKeys(), c.bus);
    EXPECT_EQ(log.lines(), c.game);
    // The widgets see every key whoever holds the keyboard.
    EXPECT_EQ(widgetKeys, (std::vector<int>{c.key, c.key}));
  }
}

TEST_F(KeyboardHolderTest, EscapeLeavesEveryBoxAndMenu) {
  for (const Holder held : {Holder::TextBox, Holder::Menu}) {
    holder = held;
    receiver->setMouseLook(true);
    log.clear();
    pressAndRelease(KEY_ESCAPE);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"gui 0 0 @bus", "leave @bus"}));
  }
}

TEST_F(KeyboardHolderTest, AKeyReleasesWhereItsPressWent) {
  // Walking when the start menu opens: letting go still stops the player.
  key(KEY_KEY_W, true);
  holder = Holder::Menu;
  log.clear();
  takeKeys();
  key(KEY_KEY_W, false);
  EXPECT_EQ(takeKeys(), (std::vector<KeyReport>{{false, KEY_KEY_W, false, false, false}}));
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0], "forward 0 @here");

  // A C pressed in the name box and let go after the box lost the focus
  // opens nothing and reports no release of a press nobody heard.
  holder = Holder::TextBox;
  key(KEY_KEY_C, true);
  holder = Holder::Game;
  log.clear();
  key(KEY_KEY_C, false);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(takeKeys().empty());
}

TEST_F(KeyboardHolderTest, KeysHeldInABoxAreNeitherReportedNorCancelled) {
  holder = Holder::TextBox;
  key(KEY_KEY_W, true);
  holder = Holder::Game;
  key(KEY_KEY_A, true);
  takeKeys();
  receiver->sendHeldKeys();
  EXPECT_EQ(takeKeys(), (std::vector<KeyReport>{{true, KEY_KEY_A, false, false, true}}));
  log.clear();
  receiver->releaseHeldKeys();
  EXPECT_EQ(takeKeys(), (std::vector<KeyReport>{{false, KEY_KEY_A, false, false, false}}));
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines()[0], "strafe left 0 @here");
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("forward"), std::string::npos) << line;
}

}  // namespace
