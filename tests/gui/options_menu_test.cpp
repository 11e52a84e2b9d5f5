// The options window: its toggle shows the statistics setting of
// "settings.cfg", a change is kept in memory and written by Back, which
// also returns to the start menu; the key-binding list and the relabelling
// of its texts.
#include <gtest/gtest.h>

#include "game/app/GameMenus.h"
#include "game/app/Settings.h"
#include "game/gui/OptionsMenu.h"
#include "gui/GuiFixture.h"
#include "support/TempFolder.h"

namespace {

using grelk::gui::GuiData;
using guitest::GuiFixture;

// Builds the options window over a settings file that each test writes first, and compares one
// setting in three places: the toggle, the Options object in memory and the file. writeSettings
// has to run before openMenu, which creates the Options object from that file and hands it to the
// window. The test keeps the same object in options and so sees the window's changes at once,
// while feedbackInFile sees them only after a save.
class OptionsMenuTest : public GuiFixture {
 protected:
  // "settings.cfg" in a folder of the test's own, with the statistics
  // setting as given.
  void writeSettings(bool feedback) {
    // A separate object does the writing, so the one under test gets the value from the file and
    // not from a setter.
    grelk::Options writer(settingsFile);
    writer.setDeveloperFeedback(feedback);
    ASSERT_TRUE(writer.saveSettings());
  }
  // Each call builds a new Options from the file, so a change that is still only in memory does
  // not show here.
  bool feedbackInFile() const { return grelk::Options(settingsFile).getDeveloperFeedback(); }

  std::shared_ptr<grelk::gui::OptionsMenu> openMenu() {
    options = std::make_shared<grelk::Options>(settingsFile);
    // The window's settings wrap the same shared object that the test keeps, which is why a
    // switched toggle can be checked through options.
    makeGui({0}, std::make_shared<grelk::OptionsMenuSettings>(options));
    // The result is null if the window is missing or of another type; the tests assert on it
    // before use.
    const auto menu = std::dynamic_pointer_cast<grelk::gui::OptionsMenu>(gui->getWindow(grelk::gui::kOptionsMenu));
    command(GuiData::kShow, grelk::gui::kOptionsMenu);
    return menu;
  }
  bool toggleSelected(const std::shared_ptr<grelk::gui::OptionsMenu>& menu) {
    bool selected = false;
    onGui([&] { selected = menu->getStatsToggle()->isSelected(); });
    return selected;
  }

  testsupport::TempFolder folder{"tarvok-options-menu"};
  // Initialised from folder, so it has to stay declared after it: members are initialised in the
  // order of their declaration.
  std::string settingsFile = folder / "settings.cfg";
  std::shared_ptr<grelk::Options> options;
};

// Runs with both stored values, since a toggle stuck at one state would still match one of them.
class OptionsMenuFromFile : public OptionsMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OptionsMenuFromFile, TheToggleShowsTheFileAndBuildingChangesNothing) {
  const bool stored = GetParam();
  writeSettings(stored);
  const auto menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(toggleSelected(menu), stored);
  EXPECT_EQ(options->getDeveloperFeedback(), stored);
  // The file is read again after the window was built and shown, to prove that neither step wrote
  // another value to it.
  EXPECT_EQ(feedbackInFile(), stored);
}

INSTANTIATE_TEST_SUITE_P(Stored, OptionsMenuFromFile, ::testing::Values(false, true));

TEST_F(OptionsMenuTest, SwitchingOffIsKeptInMemoryAndBackWritesItAndOpensTheStartMenu) {
  writeSettings(true);
  const auto menu = openMenu();
  ASSERT_NE(menu, nullptr);
  // The toggle is switched in code, without a click, and the object in memory has to follow at
  // once while the file still holds true.
  onGui([&] { menu->getStatsToggle()->setSelected(false); });
  EXPECT_FALSE(options->getDeveloperFeedback());
  EXPECT_TRUE(feedbackInFile());  // nothing written before Back

  onGui([&] {
    CEGUI::WindowEventArgs args(menu->getBackButton());
    // This Back button is driven by the general mouse-click event of a window, not by the push
    // button's EventClicked. The event fired here has to be the one the window listens for, or
    // nothing happens.
    menu->getBackButton()->fireEvent(CEGUI::Window::EventMouseClick, args);
  });
  settle();
  EXPECT_FALSE(feedbackInFile());
  EXPECT_EQ(commands().back(), std::make_pair(GuiData::kShow, std::int32_t{grelk::gui::kStartMenu}));
  EXPECT_EQ(visibleWindows(), (std::set<std::int32_t>{grelk::gui::kStartMenu}));
}

TEST_F(OptionsMenuTest, TheKeyBindingListHasItsColumnsAndTwoRows) {
  writeSettings(true);
  const auto menu = openMenu();
  ASSERT_NE(menu, nullptr);
  onGui([&] {
    CEGUI::MultiColumnList* list = menu->getKeyBindingList();
    ASSERT_EQ(list->getColumnCount(), 2u);
    EXPECT_EQ(std::string(list->getHeaderSegmentForColumn(0).getText().c_str()), "Action");
    EXPECT_EQ(std::string(list->getHeaderSegmentForColumn(1).getText().c_str()), "Binding");
    // d_scale is the relative part of the width, so the first column takes 49 percent of the list
    // whatever its size in pixels.
    EXPECT_FLOAT_EQ(list->getColumnHeaderWidth(0).d_scale, 0.49f);
    ASSERT_EQ(list->getRowCount(), 2u);
    // MCLGridRef takes the row first and then the column. The two items lie on the diagonal, at
    // (0, 0) and (1, 1), and the other two cells have no item, which the list reports as null.
    const CEGUI::ListboxItem* action = list->getItemAtGridReference(CEGUI::MCLGridRef(0, 0));
    const CEGUI::ListboxItem* binding = list->getItemAtGridReference(CEGUI::MCLGridRef(1, 1));
    ASSERT_NE(action, nullptr);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(std::string(action->getText().c_str()), "asd");
    EXPECT_EQ(std::string(binding->getText().c_str()), "daf");
    EXPECT_EQ(list->getItemAtGridReference(CEGUI::MCLGridRef(0, 1)), nullptr);
    EXPECT_EQ(list->getItemAtGridReference(CEGUI::MCLGridRef(1, 0)), nullptr);
  });
}

TEST_F(OptionsMenuTest, TheTextsAndTheColumnHeadsFollowTheLanguage) {
  writeSettings(true);
  const auto menu = openMenu();
  ASSERT_NE(menu, nullptr);
  onGui([&] {
    const std::string englishBack = menu->getBackButton()->getText().c_str();
    EXPECT_EQ(englishBack, "Back");
    grelk::setLanguage(grelk::kLanguageRussianText);
    // Read after the switch, because getText answers in the current language. The check that it
    // differs from the English label keeps the comparison below from passing on an untranslated
    // text.
    const std::string russianBack = grelk::getText(grelk::TEXT_BACK).c_str();
    EXPECT_NE(russianBack, englishBack);
    EXPECT_EQ(std::string(menu->getBackButton()->getText().c_str()), russianBack);
    EXPECT_EQ(std::string(menu->getStatsToggle()->getText().c_str()),
              std::string(grelk::getText(grelk::TEXT_SEND_STATISTICS).c_str()));
    CEGUI::MultiColumnList* list = menu->getKeyBindingList();
    EXPECT_EQ(std::string(list->getHeaderSegmentForColumn(0).getText().c_str()), "Действие");
    EXPECT_EQ(std::string(list->getHeaderSegmentForColumn(1).getText().c_str()), "Клавиша");
    // The title is looked up by its name in the window tree, and the same pointer is read again
    // after the switch back: relabelling changes the text of the existing widget.
    CEGUI::Window* title = menu->getRootWindow()->getChildRecursive("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::string(title->getText().c_str()), "Настройки");
    grelk::setLanguage(grelk::kLanguageEnglishText);
    EXPECT_EQ(std::string(menu->getBackButton()->getText().c_str()), "Back");
    EXPECT_EQ(std::string(title->getText().c_str()), "Options");
    EXPECT_EQ(std::string(list->getHeaderSegmentForColumn(0).getText().c_str()), "Action");
    EXPECT_EQ(std::string(list->getHeaderSegmentForColumn(1).getText().c_str()), "Binding");
  });
}

}  // namespace
