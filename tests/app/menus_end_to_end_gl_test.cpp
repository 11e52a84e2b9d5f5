// The menus in the game's own window (OpenGL under Xvfb), used by real X
// events only, made by the X server through XTest: the start menu is there
// when the World has started; a click on "New game" opens the name box with
// the next free "World N"; a typed name and Return start that world (its
// folder appears under "saves") and open the story; a click on the story's
// Continue enters the game. Each step's screenshot must show the expected
// window's widgets (a widget's pixels differ from the same-sized patch
// beside it, where only the backdrop or the scene is), and is kept under
// build/menus-screenshots/. A double-click in the load list loads that
// world; choosing Russian in the language list relabels the menu.
//
// The walk is one list of steps, each driving the window and checking what
// it should show, so later menus (inventory bar, crafting, experience, the
// game menu back to the start, loading a world, Russian) add their steps to
// the same walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "framework/Gamestate.h"
#include "game/app/GameContent.h"
#include "game/app/GameMenus.h"
#include "game/app/GameData.h"
#include "game/gui/GUI.h"
#include "game/gui/LoadGameMenu.h"
#include "game/gui/NewGameInfoMenu.h"
#include "game/gui/NewGameMenu.h"
#include "game/gui/StartMenu.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"
#include "world/IslandViewTestSupport.h"
// Last: Xlib's macros (None, Bool, KeyPress, ...) would clash with the
// engine's and the game's names.
#include "tests/support/XTestInput.h"

namespace menus_end_to_end_gl_test {

namespace fs = std::filesystem;
using islandview::Picture;

// A widget's place in the window, in pixels.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  PixelRect shiftedTo(int x, int y) const { return PixelRect{x, y, x + width(), y + height()}; }
};

// Share of the pixels of `inside` that differ clearly from the pixel at the
// same place in `beside` (a patch of the same size).
double differingShare(const Picture& picture, const PixelRect& inside, const PixelRect& beside) {
  long differing = 0, all = 0;
  for (int y = 0; y < inside.height(); ++y) {
    for (int x = 0; x < inside.width(); ++x) {
      const int ix = inside.left + x, iy = inside.top + y, bx = beside.left + x, by = beside.top + y;
      if (ix < 0 || iy < 0 || bx < 0 || by < 0 || ix >= picture.width() || bx >= picture.width() ||
          iy >= picture.height() || by >= picture.height())
        continue;
      ++all;
      differing += islandview::channelStep(picture.at(ix, iy), picture.at(bx, by)) > 24;
    }
  }
  return all ? static_cast<double>(differing) / static_cast<double>(all) : 0.0;
}

// Share of the pixels of the rectangle that differ clearly between two
// pictures of the same size.
double changedShare(const Picture& before, const Picture& after, const PixelRect& rect) {
  long changed = 0, all = 0;
  for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, before.height()); ++y) {
    for (int x = std::max(rect.left, 0); x < std::min(rect.right, before.width()); ++x) {
      ++all;
      changed += islandview::channelStep(before.at(x, y), after.at(x, y)) > 24;
    }
  }
  return all ? static_cast<double>(changed) / static_cast<double>(all) : 0.0;
}

class MenusEndToEnd : public islandview::IslandView {
 protected:
  void SetUp() override {
    // The texts, as the program fills them before any window exists.
    grelk::loadTexts(grelk::kLanguageEnglishText);
    grelk::registerGameContent();
    IslandView::SetUp();
    // The menus as the program makes them.
    grelk::installGameMenus(parts);
    ASSERT_TRUE(input.ready()) << input.problem();
    fs::create_directories(kKeptFolder);
  }

  void TearDown() override {
    if (input.ready()) input.button(1, false);
    IslandView::TearDown();
    grelk::unregisterGameContent();
  }

  // The World started with no command-line option, its window focused.
  void startAtTheMenu() {
    makeOptions({});
    startWorld();
    ASSERT_FALSE(HasFailure());
    gui = std::dynamic_pointer_cast<grelk::GUI>(world->getGui());
    ASSERT_NE(gui, nullptr) << "the World made no menus";
    onWorld([&] {
      const auto engine = world->getGraphics()->engineForTests();
      window = static_cast<Window>(engine.driver->getExposedVideoData().OpenGLLinux.X11Window);
    });
    ASSERT_TRUE(waitFor([&] { return input.isViewable(window); })) << "the game's window is not shown";
    ASSERT_TRUE(input.focus(window));
    ASSERT_TRUE(waitFor([&] {
      bool active = false;
      onWorld([&] { active = world->getGraphics()->isWindowActive(); });
      return active;
    }));
  }

  template <class Menu>
  std::shared_ptr<Menu> menu(std::int32_t type) {
    return std::dynamic_pointer_cast<Menu>(gui->getWindow(type));
  }
  bool shows(std::int32_t type) {
    const auto window = gui->getWindow(type);
    return window && window->isVisible();
  }

  // The widget's rectangle in the window, read where the widgets live.
  PixelRect rectOf(const std::function<CEGUI::Window*()>& widget) {
    PixelRect rect;
    onWorld([&] {
      const CEGUI::Rectf r = widget()->getUnclippedOuterRect().get();
      rect = PixelRect{static_cast<int>(r.left()), static_cast<int>(r.top()), static_cast<int>(r.right()),
                       static_cast<int>(r.bottom())};
    });
    return rect;
  }
  std::string textOf(const std::function<CEGUI::Window*()>& widget) {
    std::string text;
    onWorld([&] { text = widget()->getText().c_str(); });
    return text;
  }

  // A left click in the middle of the rectangle.
  void clickAt(const PixelRect& rect) {
    ASSERT_TRUE(input.pointAt(window, rect.left + rect.width() / 2, rect.top + rect.height() / 2));
    // The toolkit must know where the pointer is before the button goes down.
    waitTicks(2);
    input.button(1, true);
    waitTicks(1);
    input.button(1, false);
  }
  // Two clicks in quick succession: the toolkit takes them for a
  // double-click only within a third of a second.
  void doubleClickAt(int x, int y) {
    ASSERT_TRUE(input.pointAt(window, x, y));
    waitTicks(2);
    for (int i = 0; i < 2; ++i) {
      input.button(1, true);
      input.button(1, false);
    }
  }
  void typeKeys(const std::vector<KeySym>& keys) {
    for (const KeySym key : keys) input.tap(key);
  }

  // The next frame's picture, kept as build/menus-screenshots/<step>.png.
  std::unique_ptr<Picture> snapshot(const std::string& step) {
    const std::string file = takeScreenshot();
    EXPECT_FALSE(file.empty()) << "no screenshot at " << step;
    if (file.empty()) return nullptr;
    std::error_code ignored;
    fs::copy_file(file, kKeptFolder + step + ".png", fs::copy_options::overwrite_existing, ignored);
    auto picture = std::make_unique<Picture>(file);
    EXPECT_TRUE(picture->loaded()) << file;
    return picture->loaded() ? std::move(picture) : nullptr;
  }

  // The widget is drawn: its pixels differ from those of a patch of the same
  // size beside it, at (x, y), where only the backdrop or the scene is.
  // A text on a plain ground stands out with fewer pixels than a widget.
  void expectDrawn(const Picture& picture, const std::string& what, const PixelRect& widget, int besideX,
                   int besideY, double least = 0.3) {
    const double share = differingShare(picture, widget, widget.shiftedTo(besideX, besideY));
    EXPECT_GT(share, least) << what << " is not drawn: only " << share << " of its pixels stand out";
  }

  const std::string kKeptFolder = std::string(TARVOK_RUN_FOLDER) + "/../menus-screenshots/";
  testsupport::XTestInput input;
  Window window = 0;
  std::shared_ptr<grelk::GUI> gui;
};

TEST_F(MenusEndToEnd, FromTheStartMenuIntoANewWorld) {
  startAtTheMenu();
  ASSERT_FALSE(HasFailure());
  const std::string saves = folder / "saves";

  // 1. The start menu is up as soon as the World runs.
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kStartMenu); })) << "no start menu at the start";
  const auto startMenu = menu<grelk::gui::StartMenu>(grelk::gui::kStartMenu);
  ASSERT_NE(startMenu, nullptr);
  const PixelRect newGame = rectOf([&] { return startMenu->getNewGameButton(); });
  const PixelRect load = rectOf([&] { return startMenu->getLoadButton(); });
  {
    const auto picture = snapshot("1_start_menu");
    ASSERT_NE(picture, nullptr);
    // Beside the buttons, on the left, there is only the backdrop.
    expectDrawn(*picture, "the New game button", newGame, newGame.width() / 4, newGame.top);
    expectDrawn(*picture, "the Load button", load, load.width() / 4, load.top);
  }

  // 2. "New game" opens the name box with the next free name.
  clickAt(newGame);
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kNewGameMenu); })) << "New game opened nothing";
  const auto newGameMenu = menu<grelk::gui::NewGameMenu>(grelk::gui::kNewGameMenu);
  ASSERT_NE(newGameMenu, nullptr);
  EXPECT_EQ(textOf([&] { return newGameMenu->getNameBox(); }), "World 1");
  const PixelRect nameBox = rectOf([&] { return newGameMenu->getNameBox(); });
  const std::unique_ptr<Picture> proposedPicture = snapshot("2_new_game");
  ASSERT_NE(proposedPicture, nullptr);
  // Above the box there is only the backdrop.
  expectDrawn(*proposedPicture, "the name box", nameBox, nameBox.left, nameBox.top - 2 * nameBox.height());

  // 3. A typed name and Return start that world and open the story.
  typeKeys(std::vector<KeySym>(10, XK_BackSpace));
  typeKeys({XK_m, XK_e, XK_a, XK_d, XK_o, XK_w});
  ASSERT_TRUE(waitFor([&] { return textOf([&] { return newGameMenu->getNameBox(); }) == "meadow"; }))
      << "the box holds \"" << textOf([&] { return newGameMenu->getNameBox(); }) << "\"";
  {
    // The typed name shows where the proposed one was: the start of the box
    // changed between the two pictures.
    const auto typed = snapshot("3_name_typed");
    ASSERT_NE(typed, nullptr);
    const PixelRect start{nameBox.left, nameBox.top, nameBox.left + nameBox.width() / 4, nameBox.bottom};
    EXPECT_GT(changedShare(*proposedPicture, *typed, start), 0.01) << "the typed name is not shown in the box";
  }
  input.tap(XK_Return);
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kNewGameInfoMenu); })) << "Return opened no story";
  ASSERT_TRUE(waitFor([&] { return fs::is_directory(saves + "/meadow"); })) << "no folder saves/meadow";
  EXPECT_FALSE(fs::exists(saves + "/World 1")) << "the proposed name was used instead of the typed one";
  const auto story = menu<grelk::gui::NewGameInfoMenu>(grelk::gui::kNewGameInfoMenu);
  ASSERT_NE(story, nullptr);
  const PixelRect storyContinue = rectOf([&] { return story->getContinueButton(); });
  std::unique_ptr<Picture> storyPicture = snapshot("4_story");
  ASSERT_NE(storyPicture, nullptr);
  // Left of the story's panel the scene shows.
  expectDrawn(*storyPicture, "the story's Continue button", storyContinue, 0, storyContinue.top);

  // 4. The story's Continue enters the game.
  ASSERT_TRUE(waitFor([&] { return start->getCompletedStarts() >= 1; }));
  clickAt(storyContinue);
  ASSERT_TRUE(waitFor([&] { return !shows(grelk::gui::kNewGameInfoMenu); })) << "Continue left the story up";
  // Only the game's own window, the head-up display, stays.
  for (std::int32_t type = 0; type < grelk::gui::kWindowTypeCount; ++type)
    EXPECT_EQ(shows(type), type == grelk::gui::kInventoryWindow) << type;
  EXPECT_NE(grelk::Gamestate::get().getPlayer(), nullptr);
  {
    const auto picture = snapshot("5_in_game");
    ASSERT_NE(picture, nullptr);
    // Where the Continue button was, the game shows now.
    EXPECT_GT(changedShare(*storyPicture, *picture, storyContinue), 0.3) << "the story is still drawn";
  }
}

TEST_F(MenusEndToEnd, ADoubleClickInTheLoadListLoadsThatWorld) {
  // Two saved worlds, "Old" played before "Recent".
  const std::string saves = folder / "saves";
  {
    grelk::GameData record(folder / "gamedata.dat", saves);
    record.setLastPlayed("Old", 1000000000);
    record.setLastPlayed("Recent", 1500000000);
    ASSERT_TRUE(record.save());
  }
  fs::create_directories(saves + "/Old");
  fs::create_directories(saves + "/Recent");
  startAtTheMenu();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kStartMenu); })) << "no start menu at the start";
  const auto startMenu = menu<grelk::gui::StartMenu>(grelk::gui::kStartMenu);
  ASSERT_NE(startMenu, nullptr);

  // "Load" opens the list, most recently played first.
  clickAt(rectOf([&] { return startMenu->getLoadButton(); }));
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kLoadGameMenu); })) << "Load opened nothing";
  const auto loadMenu = menu<grelk::gui::LoadGameMenu>(grelk::gui::kLoadGameMenu);
  ASSERT_NE(loadMenu, nullptr);
  std::vector<std::string> labels;
  int oldX = -1, oldY = -1;
  onWorld([&] {
    CEGUI::Listbox* list = loadMenu->getWorldList();
    for (size_t i = 0; i < list->getItemCount(); ++i) labels.push_back(list->getListboxItemFromIndex(i)->getText().c_str());
    // The pixel in the middle of the list's column whose item is "Old".
    const CEGUI::Rectf area = list->getUnclippedOuterRect().get();
    const float x = area.left() + area.getWidth() / 2;
    for (float y = area.top(); y < area.bottom() && oldY < 0; y += 1.0f) {
      const CEGUI::ListboxItem* item = list->getItemAtPoint(CEGUI::Vector2f(x, y));
      if (item && std::string(item->getText().c_str()).rfind("Old - ", 0) == 0) {
        oldX = static_cast<int>(x);
        oldY = static_cast<int>(y) + 3;
      }
    }
  });
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].rfind("Recent - (Last played: ", 0), 0u) << labels[0];
  EXPECT_EQ(labels[1].rfind("Old - (Last played: ", 0), 0u) << labels[1];
  ASSERT_GE(oldY, 0) << "no row of the list shows \"Old\"";
  const PixelRect list = rectOf([&] { return static_cast<CEGUI::Window*>(loadMenu->getWorldList()); });
  {
    const auto picture = snapshot("load_1_list");
    ASSERT_NE(picture, nullptr);
    // The two rows' labels, against the empty part of the list below them.
    const PixelRect rows{list.left, list.top, list.left + list.width() / 2, oldY + 12};
    expectDrawn(*picture, "the labels of the worlds", rows, list.left, list.top + list.height() / 2, 0.05);
  }

  // A double-click on "Old" loads it and hides the menus.
  doubleClickAt(oldX, oldY);
  ASSERT_TRUE(waitFor([&] { return start->getCompletedStarts() >= 1; })) << "no world was loaded";
  EXPECT_EQ(grelk::Gamestate::get().getGameData()->getWorldName(), "Old");
  ASSERT_TRUE(waitFor([&] { return !shows(grelk::gui::kLoadGameMenu); }));
  // Only the game's own window, the head-up display, stays.
  for (std::int32_t type = 0; type < grelk::gui::kWindowTypeCount; ++type)
    EXPECT_EQ(shows(type), type == grelk::gui::kInventoryWindow) << type;
  const auto picture = snapshot("load_2_in_game");
  ASSERT_NE(picture, nullptr);
}

TEST_F(MenusEndToEnd, ChoosingRussianInTheLanguageListRelabelsTheMenu) {
  startAtTheMenu();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kStartMenu); })) << "no start menu at the start";
  const auto startMenu = menu<grelk::gui::StartMenu>(grelk::gui::kStartMenu);
  ASSERT_NE(startMenu, nullptr);
  const PixelRect newGame = rectOf([&] { return startMenu->getNewGameButton(); });
  const std::unique_ptr<Picture> english = snapshot("language_1_english");
  ASSERT_NE(english, nullptr);

  // The list's arrow opens the two languages.
  clickAt(rectOf([&] { return startMenu->getLanguageList()->getPushButton(); }));
  ASSERT_TRUE(waitFor([&] {
    bool open = false;
    onWorld([&] { open = startMenu->getLanguageList()->isDropDownListVisible(); });
    return open;
  })) << "the language list did not open";
  int russianX = -1, russianY = -1;
  onWorld([&] {
    CEGUI::ComboDropList* list = startMenu->getLanguageList()->getDropList();
    const CEGUI::Rectf area = list->getUnclippedOuterRect().get();
    const float x = area.left() + area.getWidth() / 3;
    for (float y = area.top(); y < area.bottom() && russianY < 0; y += 1.0f) {
      const CEGUI::ListboxItem* item = list->getItemAtPoint(CEGUI::Vector2f(x, y));
      if (item && item->getID() == 1) {
        russianX = static_cast<int>(x);
        russianY = static_cast<int>(y) + 3;
      }
    }
  });
  ASSERT_GE(russianY, 0) << "no row of the open list is Russian";
  clickAt(PixelRect{russianX, russianY, russianX + 1, russianY + 1});
  ASSERT_TRUE(waitFor([&] {
    std::string label;
    onWorld([&] { label = startMenu->getNewGameButton()->getText().c_str(); });
    return label == std::string(grelk::getText(grelk::TEXT_NEW_GAME).c_str()) &&
           grelk::getLanguage() == grelk::kLanguageRussianText;
  })) << "the menu was not relabelled in Russian";
  // Kept for the next run (written with the settings).
  std::int32_t chosen = 0;
  onWorld([&] { chosen = options->getLanguageChosen(); });
  EXPECT_EQ(chosen, grelk::kLanguageRussianText);
  const auto russian = snapshot("language_2_russian");
  ASSERT_NE(russian, nullptr);
  // The button's label is drawn anew.
  EXPECT_GT(changedShare(*english, *russian, newGame), 0.01) << "the New game button shows the same picture";
  // Back to English for the tests that follow in this process.
  onWorld([] { grelk::setLanguage(grelk::kLanguageEnglishText); });
}

}  // namespace menus_end_to_end_gl_test
