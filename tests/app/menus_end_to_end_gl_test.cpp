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
#include <optional>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "framework/Gamestate.h"
#include "game/app/GameContent.h"
#include "game/app/GameMenus.h"
#include "game/app/GameData.h"
#include "game/gui/CraftingMenu.h"
#include "game/gui/ExperienceMenu.h"
#include "game/gui/GUI.h"
#include "game/gui/InventoryWindow.h"
#include "game/gui/LoadGameMenu.h"
#include "game/gui/NewGameInfoMenu.h"
#include "game/gui/NewGameMenu.h"
#include "game/gui/StartMenu.h"
#include "game/gui/TextTable.h"
#include "game/gui/dragdrop/InventoryItem.h"
#include "game/gui/WindowTypes.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/ItemTypes.h"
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
    content.emplace();
    IslandView::SetUp();
    // The menus as the program makes them.
    grelk::installGameMenus(parts);
    ASSERT_TRUE(input.ready()) << input.problem();
    fs::create_directories(kKeptFolder);
  }

  void TearDown() override {
    if (input.ready()) input.button(1, false);
    IslandView::TearDown();
    content.reset();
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

  // The player's inventory, or null before there is a player.
  std::shared_ptr<grelk::InventoryData> playerInventory() {
    const auto player = grelk::Gamestate::get().getPlayer();
    const auto inventory = player ? player->getComponent<grelk::InventoryComponent>() : nullptr;
    return inventory ? inventory->getInventoryData() : nullptr;
  }
  std::uint32_t carried(std::int64_t itemType) {
    const auto data = playerInventory();
    return data ? data->countOfType(itemType) : 0;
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
  // The game's kinds and makers, put back as they were when it ends.
  std::optional<grelk::GameContent> content;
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

  // 5. The head-up display: the starting items in the bar, fuel, health and
  //    strength in the status panel.
  const auto hud = menu<grelk::gui::InventoryWindow>(grelk::gui::kInventoryWindow);
  ASSERT_NE(hud, nullptr);
  std::vector<std::int64_t> shownTypes;
  PixelRect firstCell;
  ASSERT_TRUE(waitFor([&] {
    shownTypes.clear();
    onWorld([&] {
      for (const auto& view : hud->getSlotViews())
        if (view.shownCount > 0) shownTypes.push_back(view.itemType);
    });
    return std::count(shownTypes.begin(), shownTypes.end(), grelk::ITEM_BOMB_GUN) == 1 &&
           std::count(shownTypes.begin(), shownTypes.end(), grelk::ITEM_PORTAL) >= 1;
  })) << "the bar does not show the starting bomb gun and portals";
  onWorld([&] {
    for (const auto& view : hud->getSlotViews())
      if (view.itemType == grelk::ITEM_BOMB_GUN && view.itemWidget) {
        const CEGUI::Rectf r = view.itemWidget->getUnclippedOuterRect().get();
        firstCell = PixelRect{static_cast<int>(r.left()), static_cast<int>(r.top()), static_cast<int>(r.right()),
                              static_cast<int>(r.bottom())};
      }
  });
  ASSERT_GT(firstCell.width(), 0) << "the bomb gun's cell has no widget";
  const auto progressOf = [&](const grelk::gui::BlinkingBar& bar) {
    float progress = -1.0f;
    onWorld([&] {
      if (auto* widget = dynamic_cast<CEGUI::ProgressBar*>(bar.bar)) progress = widget->getProgress();
    });
    return progress;
  };
  ASSERT_TRUE(waitFor([&] {
    return progressOf(hud->getEnergyBar()) > 0.0f && progressOf(hud->getHealthBar()) > 0.0f &&
           progressOf(hud->getStrengthBar()) > 0.0f;
  })) << "the status panel shows no fuel, health or strength: " << progressOf(hud->getEnergyBar()) << " "
      << progressOf(hud->getHealthBar()) << " " << progressOf(hud->getStrengthBar());
  const PixelRect energyBar = rectOf([&] { return hud->getEnergyBar().bar; });
  const std::unique_ptr<Picture> hudPicture = snapshot("6_hud");
  ASSERT_NE(hudPicture, nullptr);
  // The bomb gun's icon and the energy bar against the scene above them.
  expectDrawn(*hudPicture, "the bomb gun's cell", firstCell, firstCell.left, firstCell.top - 2 * firstCell.height(),
              0.1);
  expectDrawn(*hudPicture, "the energy bar", energyBar, energyBar.left, energyBar.top - 3 * energyBar.height(), 0.1);

  // 6. C opens crafting; a click on an affordable recipe crafts it. Four
  //    rotten bananas make a fuel barrel: the player is given five, as a
  //    storehouse's "Take all" would.
  const auto inventory = playerInventory();
  ASSERT_NE(inventory, nullptr);
  ASSERT_EQ(inventory->add(5, grelk::ITEM_ROTTEN_BANANA), 5u);
  const std::uint32_t fuelBefore = carried(grelk::ITEM_FUEL);
  input.tap(XK_c);
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kCraftingMenu); })) << "C opened no crafting";
  const auto crafting = menu<grelk::gui::CraftingMenu>(grelk::gui::kCraftingMenu);
  ASSERT_NE(crafting, nullptr);
  CEGUI::Window* fuelButton = nullptr;
  ASSERT_TRUE(waitFor([&] {
    onWorld([&] {
      const auto& types = crafting->getCraftableTypes();
      const auto at = std::find(types.begin(), types.end(), grelk::ITEM_FUEL);
      const auto& buttons = crafting->getItemButtons();
      const auto index = static_cast<std::size_t>(at - types.begin());
      fuelButton = at != types.end() && index < buttons.size() ? buttons[index] : nullptr;
    });
    return fuelButton != nullptr;
  })) << "the crafting window offers no fuel barrel";
  const PixelRect fuelRect = rectOf([&] { return fuelButton; });
  {
    const auto picture = snapshot("7_crafting");
    ASSERT_NE(picture, nullptr);
    // The recipe's button is drawn where the game showed before.
    EXPECT_GT(changedShare(*hudPicture, *picture, fuelRect), 0.1) << "the fuel barrel's button is not drawn";
  }
  clickAt(fuelRect);
  ASSERT_TRUE(waitFor([&] { return carried(grelk::ITEM_FUEL) == fuelBefore + 1; })) << "the click crafted nothing";
  EXPECT_EQ(carried(grelk::ITEM_ROTTEN_BANANA), 1u) << "the recipe took four rotten bananas";

  // 7. Tab opens the experience window in the crafting window's place.
  input.tap(XK_Tab);
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kExperienceMenu); })) << "Tab opened no experience window";
  EXPECT_FALSE(shows(grelk::gui::kCraftingMenu));
  const auto experience = menu<grelk::gui::ExperienceMenu>(grelk::gui::kExperienceMenu);
  ASSERT_NE(experience, nullptr);
  const PixelRect experienceLabel = rectOf([&] { return experience->getExperienceLabel(); });
  {
    const auto picture = snapshot("8_experience");
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(changedShare(*hudPicture, *picture, experienceLabel), 0.05) << "the experience window is not drawn";
  }

  // 8. Tab again returns to the game, and Escape from there to the start menu.
  input.tap(XK_Tab);
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kInventoryWindow) && !shows(grelk::gui::kExperienceMenu); }))
      << "Tab did not close the experience window";
  input.tap(XK_Escape);
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kStartMenu); })) << "Escape did not return to the start menu";
  EXPECT_FALSE(shows(grelk::gui::kInventoryWindow));
  {
    const auto picture = snapshot("9_back_to_start");
    ASSERT_NE(picture, nullptr);
    const PixelRect newGameAgain = rectOf([&] { return startMenu->getNewGameButton(); });
    expectDrawn(*picture, "the New game button", newGameAgain, newGameAgain.width() / 4, newGameAgain.top);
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

// The Russian letters in alphabetical order, each with its capital.
struct CyrillicKey {
  KeySym lower;
  KeySym upper;
};
const CyrillicKey kRussianAlphabet[] = {
    {XK_Cyrillic_a, XK_Cyrillic_A},         {XK_Cyrillic_be, XK_Cyrillic_BE},
    {XK_Cyrillic_ve, XK_Cyrillic_VE},       {XK_Cyrillic_ghe, XK_Cyrillic_GHE},
    {XK_Cyrillic_de, XK_Cyrillic_DE},       {XK_Cyrillic_ie, XK_Cyrillic_IE},
    {XK_Cyrillic_io, XK_Cyrillic_IO},       {XK_Cyrillic_zhe, XK_Cyrillic_ZHE},
    {XK_Cyrillic_ze, XK_Cyrillic_ZE},       {XK_Cyrillic_i, XK_Cyrillic_I},
    {XK_Cyrillic_shorti, XK_Cyrillic_SHORTI}, {XK_Cyrillic_ka, XK_Cyrillic_KA},
    {XK_Cyrillic_el, XK_Cyrillic_EL},       {XK_Cyrillic_em, XK_Cyrillic_EM},
    {XK_Cyrillic_en, XK_Cyrillic_EN},       {XK_Cyrillic_o, XK_Cyrillic_O},
    {XK_Cyrillic_pe, XK_Cyrillic_PE},       {XK_Cyrillic_er, XK_Cyrillic_ER},
    {XK_Cyrillic_es, XK_Cyrillic_ES},       {XK_Cyrillic_te, XK_Cyrillic_TE},
    {XK_Cyrillic_u, XK_Cyrillic_U},         {XK_Cyrillic_ef, XK_Cyrillic_EF},
    {XK_Cyrillic_ha, XK_Cyrillic_HA},       {XK_Cyrillic_tse, XK_Cyrillic_TSE},
    {XK_Cyrillic_che, XK_Cyrillic_CHE},     {XK_Cyrillic_sha, XK_Cyrillic_SHA},
    {XK_Cyrillic_shcha, XK_Cyrillic_SHCHA}, {XK_Cyrillic_hardsign, XK_Cyrillic_HARDSIGN},
    {XK_Cyrillic_yeru, XK_Cyrillic_YERU},   {XK_Cyrillic_softsign, XK_Cyrillic_SOFTSIGN},
    {XK_Cyrillic_e, XK_Cyrillic_E},         {XK_Cyrillic_yu, XK_Cyrillic_YU},
    {XK_Cyrillic_ya, XK_Cyrillic_YA},
};

TEST_F(MenusEndToEnd, EveryLetterOfBothAlphabetsIsTextAndNoneAGameKey) {
  // The Russian letters on keys of their own, as a Russian layout gives them.
  std::vector<KeyCode> russianKeys;
  for (const CyrillicKey& letter : kRussianAlphabet) {
    russianKeys.push_back(input.bindKey(letter.lower, letter.upper));
    ASSERT_NE(russianKeys.back(), 0) << "no keycode left for a Russian letter";
  }
  startAtTheMenu();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kStartMenu); })) << "no start menu at the start";
  const auto startMenu = menu<grelk::gui::StartMenu>(grelk::gui::kStartMenu);
  ASSERT_NE(startMenu, nullptr);
  const auto typeLetters = [&](const std::vector<KeyCode>& keys, bool capitals) {
    for (const KeyCode key : keys) input.typeKey(key, capitals);
  };
  std::vector<KeyCode> latinKeys;
  for (KeySym letter = XK_a; letter <= XK_z; ++letter) latinKeys.push_back(XKeysymToKeycode(input.display(), letter));

  // C with a greyed Continue (no world was ever played) does nothing; the
  // feedback box then takes every letter of both alphabets as text, C and X
  // among them, and none of them opens a window or leaves the menu.
  input.tap(XK_c);
  clickAt(rectOf([&] { return startMenu->getFeedbackBox(); }));
  typeLetters(latinKeys, false);
  typeLetters(latinKeys, true);
  typeLetters(russianKeys, false);
  typeLetters(russianKeys, true);
  const std::string everyLetter =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
      "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
  ASSERT_TRUE(waitFor([&] {
    return textOf([&] { return startMenu->getFeedbackBox(); }).find(everyLetter) != std::string::npos;
  })) << "the feedback box holds \"" << textOf([&] { return startMenu->getFeedbackBox(); }) << "\"";
  EXPECT_TRUE(shows(grelk::gui::kStartMenu));
  EXPECT_FALSE(shows(grelk::gui::kCraftingMenu)) << "a typed c opened crafting";
  EXPECT_FALSE(shows(grelk::gui::kInventoryWindow)) << "C passed a greyed Continue";
  EXPECT_EQ(grelk::Gamestate::get().getPlayer(), nullptr);
  ASSERT_NE(snapshot("letters_1_feedback"), nullptr);

  // A world's name with letters of both alphabets and a c.
  clickAt(rectOf([&] { return startMenu->getNewGameButton(); }));
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kNewGameMenu); })) << "New game opened nothing";
  const auto newGameMenu = menu<grelk::gui::NewGameMenu>(grelk::gui::kNewGameMenu);
  ASSERT_NE(newGameMenu, nullptr);
  typeKeys(std::vector<KeySym>(10, XK_BackSpace));
  typeKeys({XK_c, XK_o, XK_v, XK_e, XK_space});
  input.typeKey(XKeysymToKeycode(input.display(), XK_Cyrillic_el), true);
  input.typeKey(XKeysymToKeycode(input.display(), XK_Cyrillic_u), false);
  input.typeKey(XKeysymToKeycode(input.display(), XK_Cyrillic_ghe), false);
  const std::string name = "cove Луг";
  ASSERT_TRUE(waitFor([&] { return textOf([&] { return newGameMenu->getNameBox(); }) == name; }))
      << "the box holds \"" << textOf([&] { return newGameMenu->getNameBox(); }) << "\"";
  EXPECT_FALSE(shows(grelk::gui::kCraftingMenu)) << "the c of the name opened crafting";
  ASSERT_NE(snapshot("letters_2_name"), nullptr);
  input.tap(XK_Return);
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kNewGameInfoMenu); })) << "Return opened no story";
  EXPECT_TRUE(waitFor([&] { return fs::is_directory(folder / "saves" / fs::u8path(name)); }))
      << "no folder for the typed name";
}

}  // namespace menus_end_to_end_gl_test
