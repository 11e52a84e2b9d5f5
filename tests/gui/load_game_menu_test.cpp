// The load-game menu: the saved worlds with their last-played labels, most
// recent first; a double-click or Load sends the selected world, and with
// no world selected (never chosen, deselected, or chosen before the menu
// was opened again) nothing is sent.
#include <gtest/gtest.h>

#include "game/gui/LoadGameMenu.h"
#include "gui/StartMenusFixture.h"

namespace {

using grelk::gui::LoadGameMenu;
using guitest::StartMenusFixture;

// Three worlds whose order by recency (Recent, Old, Never) differs from both the order of creation
// and the alphabet, so a list in the right order must have been sorted by last play. "Never" gets
// no time on purpose, for the label without a date.
class LoadGameMenuTest : public StartMenusFixture {
 protected:
  void SetUp() override {
    StartMenusFixture::SetUp();
    makeWorldFolder("Old");
    makeWorldFolder("Never");
    makeWorldFolder("Recent");
    gameData->setLastPlayed("Old", 1000000);
    gameData->setLastPlayed("Recent", 2000000);
  }

  std::shared_ptr<LoadGameMenu> open() { return openMenu<LoadGameMenu>(grelk::gui::kLoadGameMenu); }

  // The widgets are read on the GUI worker; onGui has finished the lambda when it returns, which
  // is why the local vector can be captured by reference.
  std::vector<std::string> labels(const std::shared_ptr<LoadGameMenu>& menu) {
    std::vector<std::string> shown;
    onGui([&] {
      CEGUI::Listbox* list = menu->getWorldList();
      for (size_t i = 0; i < list->getItemCount(); ++i) shown.push_back(list->getListboxItemFromIndex(i)->getText().c_str());
    });
    return shown;
  }
  // The index counts in the shown order, so with the fixture's worlds 0 is Recent and 1 is Old.
  void select(const std::shared_ptr<LoadGameMenu>& menu, size_t index) {
    onGui([&] {
      CEGUI::Listbox* list = menu->getWorldList();
      list->setItemSelectState(list->getListboxItemFromIndex(index), true);
    });
  }
  void deselect(const std::shared_ptr<LoadGameMenu>& menu) {
    onGui([&] { menu->getWorldList()->clearAllSelections(); });
  }
  // Fires the event on the list itself, without a mouse position, so the world can come from the
  // selection alone. Settling lets the resulting message arrive before the test reads it.
  void doubleClick(const std::shared_ptr<LoadGameMenu>& menu) {
    onGui([&] {
      CEGUI::MouseEventArgs args(menu->getWorldList());
      args.button = CEGUI::LeftButton;
      menu->getWorldList()->fireEvent(CEGUI::Window::EventMouseDoubleClick, args);
    });
    settle();
  }
  bool loadEnabled(const std::shared_ptr<LoadGameMenu>& menu) {
    bool enabled = false;
    onGui([&] { enabled = !menu->getLoadButton()->isDisabled(); });
    return enabled;
  }
};

TEST_F(LoadGameMenuTest, ListsTheWorldsMostRecentFirstWithTheirLabels) {
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> expected;
  for (const grelk::WorldListEntry& entry : gameData->listWorlds()) expected.push_back(entry.m_Label);
  ASSERT_EQ(expected.size(), 3u);
  const std::vector<std::string> shown = labels(menu);
  EXPECT_EQ(shown, expected);
  ASSERT_EQ(shown.size(), 3u);
  // rfind with position 0 matches at the start or not at all, so this checks the prefix and leaves
  // the formatted time open.
  EXPECT_EQ(shown[0].rfind("Recent - (Last played: ", 0), 0u) << shown[0];
  EXPECT_EQ(shown[1].rfind("Old - (Last played: ", 0), 0u) << shown[1];
  EXPECT_EQ(shown[2], "Never - (Last played: never)");
  EXPECT_FALSE(loadEnabled(menu));

  // Opened again, the list is read again.
  makeWorldFolder("Newest");
  gameData->setLastPlayed("Newest", 3000000);
  // The menu is already open, so it is left for the start menu and shown again to make it read the
  // worlds anew. 3000000 is the latest time, which puts Newest first.
  command(grelk::gui::GuiData::kShow, grelk::gui::kStartMenu);
  command(grelk::gui::GuiData::kShow, grelk::gui::kLoadGameMenu);
  const std::vector<std::string> again = labels(menu);
  ASSERT_EQ(again.size(), 4u);
  EXPECT_EQ(again[0].rfind("Newest - ", 0), 0u) << again[0];
}

TEST_F(LoadGameMenuTest, ADoubleClickOrLoadSendsTheSelectedWorld) {
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  select(menu, 1);
  EXPECT_TRUE(loadEnabled(menu));
  doubleClick(menu);
  EXPECT_EQ(sent(), std::vector<std::string>{"219:Old"});
  // Without this the double-click's message would still be in the record when Load is checked.
  clearSent();
  select(menu, 0);
  click(menu->getLoadButton());
  EXPECT_EQ(sent(), std::vector<std::string>{"219:Recent"});
}

// Each round tries both ways in. The double-click does not pass through the Load button, so
// disabling the button is not enough: the menu must check the selection there as well.
TEST_F(LoadGameMenuTest, WithNoWorldSelectedNothingIsSent) {
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  // Never chosen.
  doubleClick(menu);
  click(menu->getLoadButton());
  EXPECT_TRUE(sent().empty());

  // Chosen, then deselected (a click beside the worlds).
  select(menu, 0);
  deselect(menu);
  EXPECT_FALSE(loadEnabled(menu));
  doubleClick(menu);
  click(menu->getLoadButton());
  EXPECT_TRUE(sent().empty());

  // Chosen, then the menu opened again: the old choice is not loaded.
  select(menu, 1);
  command(grelk::gui::GuiData::kShow, grelk::gui::kStartMenu);
  command(grelk::gui::GuiData::kShow, grelk::gui::kLoadGameMenu);
  // Cleared after the reopening, so the final check concerns just the double-click and the Load
  // click.
  clearSent();
  EXPECT_FALSE(loadEnabled(menu));
  doubleClick(menu);
  click(menu->getLoadButton());
  EXPECT_TRUE(sent().empty());
}

TEST_F(LoadGameMenuTest, BackReturnsToTheStartMenu) {
  const auto menu = open();
  ASSERT_NE(menu, nullptr);
  click(menu->getBackButton());
  EXPECT_EQ(sent(), std::vector<std::string>{"221:0:0"});
}

}  // namespace
