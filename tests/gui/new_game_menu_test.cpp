// The new-game menu: it proposes the next free "World N", refuses a name
// the game cannot use in the box itself (with the reason shown and nothing
// sent), and Return, numeric-pad Enter or the button start the typed world
// with exactly one NewGameMessage.
#include <gtest/gtest.h>

#include "game/app/WorldFolders.h"
#include "game/gui/NewGameMenu.h"
#include "gui/StartMenusFixture.h"

namespace {

using grelk::gui::NewGameMenu;
using guitest::StartMenusFixture;

class NewGameMenuTest : public StartMenusFixture {
 protected:
  std::shared_ptr<NewGameMenu> open() { return openMenu<NewGameMenu>(grelk::gui::kNewGameMenu); }

  // The box emptied and the text typed into it, one character at a time.
  void retype(const std::shared_ptr<NewGameMenu>& menu, const std::u32string& text) {
    onGui([&] { menu->getNameBox()->setText(""); });
    // A key release with the box empty, as deleting the last character gives.
    pressKey(CEGUI::Key::Backspace);
    typeText(text);
    pressKey(CEGUI::Key::End);
  }

  struct State {
    std::string name;
    bool buttonEnabled = false;
    bool problemShown = false;
    std::string problem;
  };
  State state(const std::shared_ptr<NewGameMenu>& menu) {
    State s;
    onGui([&] {
      s.name = textOf(menu->getNameBox());
      s.buttonEnabled = !menu->getNewGameButton()->isDisabled();
      s.problemShown = menu->getProblemLabel()->isVisible();
      s.problem = textOf(menu->getProblemLabel());
    });
    return s;
  }
};

TEST_F(NewGameMenuTest, TheBoxProposesTheNextFreeWorldAtEveryOpening) {
  makeWorldFolder("World 1");
  makeWorldFolder("World 2");
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  State s = state(menu);
  EXPECT_EQ(s.name, "World 3");
  EXPECT_TRUE(s.buttonEnabled);
  EXPECT_FALSE(s.problemShown);

  // Left with an empty box: the next opening proposes a name again and the
  // button follows it.
  retype(menu, U"");
  EXPECT_FALSE(state(menu).buttonEnabled);
  makeWorldFolder("World 3");
  command(grelk::gui::GuiData::kShow, grelk::gui::kStartMenu);
  command(grelk::gui::GuiData::kShow, grelk::gui::kNewGameMenu);
  s = state(menu);
  EXPECT_EQ(s.name, "World 4");
  EXPECT_TRUE(s.buttonEnabled);
}

class RefusedName : public NewGameMenuTest, public ::testing::WithParamInterface<std::u32string> {};

TEST_P(RefusedName, IsRefusedInTheBoxWithItsReasonAndNothingIsSent) {
  makeWorldFolder("Kept");
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  retype(menu, GetParam());
  const State s = state(menu);
  EXPECT_FALSE(s.buttonEnabled) << s.name;
  EXPECT_TRUE(s.problemShown) << s.name;
  EXPECT_FALSE(s.problem.empty());
  if (!s.name.empty()) {
    EXPECT_EQ(s.problem, grelk::worldNameProblem(s.name));
  }

  pressKey(CEGUI::Key::Return);
  pressKey(CEGUI::Key::NumpadEnter);
  click(menu->getNewGameButton());
  EXPECT_TRUE(sent().empty());
  // Nothing was made in the save folder either.
  std::vector<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator(saves)) folders.push_back(entry.path().filename().string());
  EXPECT_EQ(folders, std::vector<std::string>{"Kept"});
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedName,
                         ::testing::Values(U"", U".hidden", U"..", U"a/b", U"back\\slash",
                                           std::u32string(65, U'x')));

class StartingKey : public NewGameMenuTest, public ::testing::WithParamInterface<CEGUI::Key::Scan> {};

TEST_P(StartingKey, StartsTheTypedWorldOnce) {
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  retype(menu, U"Луг 7");
  EXPECT_TRUE(state(menu).buttonEnabled);
  EXPECT_FALSE(state(menu).problemShown);
  // Keys other than the two Enters only update the button.
  EXPECT_TRUE(sent().empty());
  pressKey(GetParam());
  EXPECT_EQ(sent(), std::vector<std::string>{"218:Луг 7"});
}

INSTANTIATE_TEST_SUITE_P(Enter, StartingKey, ::testing::Values(CEGUI::Key::Return, CEGUI::Key::NumpadEnter));

TEST_F(NewGameMenuTest, TheButtonStartsTheNameInTheBoxAndBackReturnsToTheStartMenu) {
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  retype(menu, U"Meadow");
  click(menu->getNewGameButton());
  EXPECT_EQ(sent(), std::vector<std::string>{"218:Meadow"});
  clearSent();
  click(menu->getBackButton());
  EXPECT_EQ(sent(), std::vector<std::string>{"221:0:0"});
}

}  // namespace
