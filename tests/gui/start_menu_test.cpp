// The start menu: Continue is enabled and disabled by message 225 from any
// thread; each button sends its messages in order; the released keys C and
// X act as Continue and Exit only while the menu is shown (C only while
// Continue is enabled); the language
// list shows and changes the chosen language.
#include <gtest/gtest.h>

#include <thread>

#include "app/TestHttpServer.h"
#include "framework/Globals.h"
#include "framework/SendLog.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "game/gui/NewGameMenu.h"
#include "game/gui/StartMenu.h"
#include "gui/StartMenusFixture.h"

namespace {

using grelk::gui::StartMenu;
using guitest::StartMenusFixture;

// Drives the start menu with clicks, key reports and state messages, and checks the messages it
// sends and the state it shows. open brings the menu up; click and key act on it; sent then gives
// the recorded messages as text, the id first and its fields after it, so "221:0:2" is a show
// command for window 2, the game's own inventory window. Records add up until clearSent. Options
// that the menu is to start with are set before open.
class StartMenuTest : public StartMenusFixture {
 protected:
  std::shared_ptr<StartMenu> open() { return openMenu<StartMenu>(grelk::gui::kStartMenu); }
  bool continueEnabled(const std::shared_ptr<StartMenu>& menu) {
    bool enabled = false;
    onGui([&] { enabled = !menu->getContinueButton()->isDisabled(); });
    return enabled;
  }
  // A key report as the window input sends it.
  void key(std::int32_t code, bool pressed, bool repeat = false) {
    processing->send(framework::messages::KeyMessage(pressed, code, false, false, repeat));
    // Settling after each report lets a test check at once that nothing was sent, without looking
    // before the report was handled.
    settle();
  }
};

TEST_F(StartMenuTest, ContinueFollowsTheWorldsReportsFromAnyThread) {
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(continueEnabled(menu));
  std::thread world([&] { processing->send(grelk::gui::ContinueButtonSetStateMessage(true)); });
  // The join only ensures that the message has been sent. The menu may apply it later, hence the
  // wait below.
  world.join();
  EXPECT_TRUE(testsupport::waitFor([&] { return continueEnabled(menu); }));
  // The second report comes from the test's own thread, so both ways of sending are covered.
  processing->send(grelk::gui::ContinueButtonSetStateMessage(false));
  EXPECT_TRUE(testsupport::waitFor([&] { return !continueEnabled(menu); }));
}

// One button and the messages its click has to send, in order. The button is given as a pointer to
// its getter, since the menu does not exist yet when the cases are listed; the name becomes part
// of the test's name.
struct ButtonCase {
  const char* name;
  CEGUI::Window* (StartMenu::*button)() const;
  std::vector<std::string> messages;
};

class StartMenuButton : public StartMenuTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(StartMenuButton, SendsItsMessagesInOrder) {
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  CEGUI::Window* button = nullptr;
  // Calls the getter of this case on the menu just opened.
  onGui([&] { button = ((*menu).*(GetParam().button))(); });
  click(button);
  EXPECT_EQ(sent(), GetParam().messages);
}

// GoogleTest accepts only letters, digits and underscores in a generated name, and no duplicates,
// so the case names are written without spaces.
INSTANTIATE_TEST_SUITE_P(
    Buttons, StartMenuButton,
    ::testing::Values(ButtonCase{"Continue", &StartMenu::getContinueButton, {"216", "221:0:2"}},
                      ButtonCase{"NewGame", &StartMenu::getNewGameButton, {"221:0:3"}},
                      ButtonCase{"Multiplayer", &StartMenu::getMultiplayerButton, {"221:0:12"}},
                      ButtonCase{"Load", &StartMenu::getLoadButton, {"221:0:5"}},
                      ButtonCase{"Options", &StartMenu::getOptionsButton, {"221:0:6"}},
                      ButtonCase{"LogMessages", &StartMenu::getLogMessagesButton, {"221:0:7"}},
                      ButtonCase{"Exit", &StartMenu::getExitButton, {"220"}}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(StartMenuTest, OnlyTheReleaseOfCOrXActsAndOnlyWhileShown) {
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  // The codes are those of the capital letters in ASCII: 67 is C, 88 is X and 86 is V. V stands
  // for a key that the menu does not use.
  constexpr std::int32_t kC = 67, kX = 88, kV = 86;
  // A greyed Continue has no game to go back to: its key does nothing.
  key(kC, false);
  EXPECT_TRUE(sent().empty());
  processing->send(grelk::gui::ContinueButtonSetStateMessage(true));
  ASSERT_TRUE(testsupport::waitFor([&] { return continueEnabled(menu); }));
  // Continue is enabled by now, so each of these reports is ignored for a reason of its own: the
  // first is a press, the second a repeat, the third another key.
  key(kC, true);
  key(kC, false, true);
  key(kV, false);
  EXPECT_TRUE(sent().empty());
  key(kC, false);
  EXPECT_EQ(sent(), (std::vector<std::string>{"216", "221:0:2"}));
  // Continue opened the game: the menu is hidden and its keys are muted.
  EXPECT_TRUE(testsupport::waitFor([&] { return !menu->isVisible(); }));
  // The messages of Continue have to leave the record, or the muted keys below could not be
  // checked against an empty one.
  clearSent();
  key(kC, false);
  key(kX, false);
  EXPECT_TRUE(sent().empty());

  command(grelk::gui::GuiData::kShow, grelk::gui::kStartMenu);
  // Drops whatever showing the menu left in the record, so that only the message of X remains to
  // compare.
  clearSent();
  key(kX, false);
  EXPECT_EQ(sent(), std::vector<std::string>{"220"});
}

TEST_F(StartMenuTest, CAndXTypedIntoTheFeedbackBoxAreLetters) {
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  // Activating the box gives it the keyboard focus, which is what turns the two keys into letters.
  onGui([&] { menu->getFeedbackBox()->activate(); });
  constexpr std::int32_t kC = 67, kX = 88;
  key(kC, false);
  key(kX, false);
  EXPECT_TRUE(sent().empty());
  // Out of the box, the keys act again.
  onGui([&] { menu->getContinueButton()->activate(); });
  // The same report as above now sends 220, so it was the focus that kept X silent before.
  key(kX, false);
  EXPECT_EQ(sent(), std::vector<std::string>{"220"});
}

TEST_F(StartMenuTest, TheMenusHoldTheKeyboardOutsidePlayAndTheBoxesWhileTyping) {
  using Holder = grelk::GraphicsInput::KeyboardHolder;
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(gui->keyboardHolder(), Holder::Menu);
  onGui([&] { menu->getFeedbackBox()->activate(); });
  EXPECT_EQ(gui->keyboardHolder(), Holder::TextBox);
  onGui([&] { menu->getContinueButton()->activate(); });
  EXPECT_EQ(gui->keyboardHolder(), Holder::Menu);
  // The name box of a new world takes typing too.
  command(grelk::gui::GuiData::kShow, grelk::gui::kNewGameMenu);
  const auto newGame = std::dynamic_pointer_cast<grelk::gui::NewGameMenu>(gui->getWindow(grelk::gui::kNewGameMenu));
  ASSERT_NE(newGame, nullptr);
  // CEGUI does not activate a window that is not visible, so the name box can take the focus only
  // once its menu is shown.
  ASSERT_TRUE(testsupport::waitFor([&] { return newGame->isVisible(); }));
  onGui([&] { newGame->getNameBox()->activate(); });
  EXPECT_EQ(gui->keyboardHolder(), Holder::TextBox);
  // In play the game holds it.
  command(grelk::gui::GuiData::kShow, grelk::gui::kInventoryWindow);
  // Showing the game takes the keyboard from the name box, although the box was active until then.
  EXPECT_EQ(gui->keyboardHolder(), Holder::Game);
  // A crafting menu opened over the game leaves the keyboard with the game, unlike the start menu.
  command(grelk::gui::GuiData::kToggle, grelk::gui::kCraftingMenu);
  EXPECT_EQ(gui->keyboardHolder(), Holder::Game);
}

TEST_F(StartMenuTest, TheVersionWithItsSourceTagIsShownWhole) {
  // The version text is global to the process. It is put back right after the menu is opened and
  // before the first ASSERT, so a failure here cannot leave the long text behind for other tests.
  // The label keeps what it read during the opening.
  const std::string before = framework::versionText();
  framework::setVersionText("tarvok-2026.12.16-60cce4d1a2b3");
  const auto menu = open();
  framework::setVersionText(before);
  ASSERT_NE(menu, nullptr);
  onGui([&] {
    CEGUI::Window* label = menu->getVersionLabel();
    const CEGUI::Font* font = label->getFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::string(label->getText().c_str()), "tarvok-2026.12.16-60cce4d1a2b3");
    // Compares the width of the text in pixels in the label's own font with the width of the
    // label; an exact fit is allowed.
    EXPECT_LE(font->getTextExtent(label->getText()), label->getPixelSize().d_width);
  });
}

TEST_F(StartMenuTest, SendFeedbackWithoutAnAddressSaysSoUntilTheTextsAreRelabelled) {
  // No upload address is set: nothing can be sent, and the button says why
  // instead of turning blank.
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  std::string label;
  onGui([&] { label = textOf(menu->getSendFeedbackButton()); });
  EXPECT_EQ(label, "Send feedback");
  click(menu->getSendFeedbackButton());
  // Each try reads the button again into label, which also lets a failure print the last text
  // seen.
  EXPECT_TRUE(testsupport::waitFor([&] {
    onGui([&] { label = textOf(menu->getSendFeedbackButton()); });
    return label == "Not sent:\nno address set";
  })) << label;
  // Relabelling sets every text from the table again, which is what ends the notice on the button.
  onGui([] { grelk::relabelWindows(); });
  onGui([&] { label = textOf(menu->getSendFeedbackButton()); });
  EXPECT_EQ(label, "Send feedback");
}

// Runs once with the statistics allowed and once without.
class StartMenuUploads : public StartMenuTest, public ::testing::WithParamInterface<bool> {};

// Exit, then Send feedback: the uploads leave one after the other, so the
// server sees the statistics before the feedback, or only the feedback.
TEST_P(StartMenuUploads, ExitUploadsTheStatisticsOnlyWhenAllowed) {
  const bool allowed = GetParam();
  apptest::TestHttpServer server(200);
  options->setUploadEndpoint(server.url());
  // The address and the permission are both in place before the menu opens and before Exit is
  // clicked.
  options->setDeveloperFeedback(allowed);
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  click(menu->getExitButton());
  // Holds in both cases: the exit message goes out whether or not statistics are uploaded.
  EXPECT_EQ(sent(), std::vector<std::string>{"220"});
  click(menu->getSendFeedbackButton());
  const std::size_t expected = allowed ? 2 : 1;
  ASSERT_TRUE(server.waitForRequests(expected, testsupport::kPatience));
  const auto requests = server.requests();
  // The wait above shows that enough requests came; this exact count also catches one too many.
  ASSERT_EQ(requests.size(), expected);
  if (allowed) {
    EXPECT_NE(requests[0].body.find("crashed=No"), std::string::npos) << requests[0].body;
  }
  // The feedback is the last request in both cases: the second of two with statistics, and the
  // only one without.
  EXPECT_NE(requests.back().target.find("feedback"), std::string::npos) << requests.back().target;
  // The server's answer shows on the button.
  std::string label;
  EXPECT_TRUE(testsupport::waitFor([&] {
    onGui([&] { label = textOf(menu->getSendFeedbackButton()); });
    // The expected label is built from 200, the status the test server was told to answer with.
    return label == framework::feedbackReplyText(200);
  })) << label;
}

INSTANTIATE_TEST_SUITE_P(Feedback, StartMenuUploads, ::testing::Bool());

TEST_F(StartMenuTest, TheListShowsTheChosenLanguageAndChangesIt) {
  // Set before the opening, because the menu takes both its selected item and the language of its
  // texts from this option.
  options->setLanguageChosen(grelk::kLanguageRussianText);
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  onGui([&] {
    CEGUI::Combobox* list = menu->getLanguageList();
    ASSERT_NE(list->getSelectedItem(), nullptr);
    EXPECT_EQ(std::string(list->getSelectedItem()->getText().c_str()), "Русский");
    EXPECT_EQ(std::string(list->getText().c_str()), "Русский");
    EXPECT_EQ(grelk::getLanguage(), grelk::kLanguageRussianText);
    EXPECT_EQ(textOf(menu->getContinueButton()), std::string(grelk::getText(grelk::TEXT_CONTINUE).c_str()));
    EXPECT_NE(textOf(menu->getContinueButton()), "Continue");

    // The cast picks the overload that takes an index; a plain 0 could also be read as a null item
    // pointer. Index 0 is the English entry.
    list->setItemSelectState(static_cast<size_t>(0), true);
    CEGUI::WindowEventArgs args(list);
    // Selecting an item in code does not count as the user's choice, so the event for an accepted
    // selection is fired by hand. The language and the labels have to change before fireEvent
    // returns.
    list->fireEvent(CEGUI::Combobox::EventListSelectionAccepted, args);
    EXPECT_EQ(grelk::getLanguage(), grelk::kLanguageEnglishText);
    EXPECT_EQ(textOf(menu->getContinueButton()), "Continue");
    EXPECT_EQ(textOf(menu->getNewGameButton()), "New game");
  });
  // The choice also has to reach the options, not just the texts on screen.
  EXPECT_EQ(options->getLanguageChosen(), grelk::kLanguageEnglishText);
}

}  // namespace
