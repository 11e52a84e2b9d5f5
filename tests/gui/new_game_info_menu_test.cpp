// The story screen: the story and Continue in the language of the moment
// at every opening; Continue starts the hints (83) and then shows the game
// (the inventory window), which hides the story.
#include <gtest/gtest.h>

#include "game/gui/NewGameInfoMenu.h"
#include "gui/StartMenusFixture.h"

namespace {

using grelk::gui::NewGameInfoMenu;
using guitest::StartMenusFixture;

// Opens the story screen in two languages and then presses its Continue button. texts reads the
// screen and tableTexts reads the text table, both as a pair of story and button label, so one
// comparison covers the whole screen. tableTexts answers in the language set at the time of the
// call, so it has to be called before the language changes again.
class StoryScreen : public StartMenusFixture {
 protected:
  std::pair<std::string, std::string> texts(const std::shared_ptr<NewGameInfoMenu>& menu) {
    std::pair<std::string, std::string> shown;
    onGui([&] { shown = {textOf(menu->getDescription()), textOf(menu->getContinueButton())}; });
    return shown;
  }
  static std::pair<std::string, std::string> tableTexts() {
    return {grelk::getText(grelk::TEXT_NEW_GAME_STORY).c_str(), grelk::getText(grelk::TEXT_CONTINUE).c_str()};
  }
};

TEST_F(StoryScreen, ShowsTheStoryInTheLanguageOfEachOpening) {
  const auto menu = openMenu<NewGameInfoMenu>(grelk::gui::kNewGameInfoMenu);
  ASSERT_NE(menu, nullptr);
  const auto english = texts(menu);
  EXPECT_EQ(english, tableTexts());
  // Fixed words tie the check to real text; comparing with the table alone would also pass if both
  // sides were wrong in the same way.
  EXPECT_EQ(english.second, "Continue");
  EXPECT_NE(english.first.find("You start in a closed room."), std::string::npos);

  onGui([] { grelk::setLanguage(grelk::kLanguageRussianText); });
  // Leaving for the start menu and coming back makes a new opening after the language change.
  command(grelk::gui::GuiData::kShow, grelk::gui::kStartMenu);
  command(grelk::gui::GuiData::kShow, grelk::gui::kNewGameInfoMenu);
  const auto russian = texts(menu);
  EXPECT_EQ(russian, tableTexts());
  // Rules out a table that answers in English for both languages.
  EXPECT_NE(russian, english);
}

TEST_F(StoryScreen, ContinueStartsTheHintsThenShowsTheGame) {
  const auto menu = openMenu<NewGameInfoMenu>(grelk::gui::kNewGameInfoMenu);
  ASSERT_NE(menu, nullptr);
  onGui([&] {
    CEGUI::WindowEventArgs args(menu->getContinueButton());
    menu->getContinueButton()->fireEvent(CEGUI::PushButton::EventClicked, args);
  });
  settle();
  // Comparing whole vectors checks the order too: 83 has to leave before the show command for
  // window 2.
  EXPECT_EQ(sent(), (std::vector<std::string>{"83", "221:0:2"}));
  EXPECT_TRUE(testsupport::waitFor([&] { return !menu->isVisible(); }));
  EXPECT_EQ(visibleWindows(), std::set<std::int32_t>{grelk::gui::kInventoryWindow}) << "the game's own window";
}

}  // namespace
