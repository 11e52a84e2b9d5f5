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
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "framework/Gamestate.h"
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
#include "game/items/InventoryEntity.h"
#include "game/player/Player.h"
#include "game/world/Grid.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "game/items/ItemTypes.h"
#include "tests/support/PhysicsRay.h"
#include "tests/support/RestWatch.h"
// Last: it brings Xlib, whose macros (None, Bool, KeyPress, ...) would
// clash with the engine's and the game's names.
#include "app/EndToEndTestSupport.h"

namespace menus_end_to_end_gl_test {

namespace fs = std::filesystem;
using endtoend::PixelRect;
using endtoend::changedShare;
using endtoend::differingShare;
using islandview::Picture;

class MenusEndToEnd : public endtoend::GameMenusTest {
 protected:
  MenusEndToEnd() : GameMenusTest("menus-screenshots") {}

  // The widget is drawn: its pixels differ from those of a patch of the same
  // size beside it, at (x, y), where only the backdrop or the scene is.
  // A text on a plain ground stands out with fewer pixels than a widget.
  void expectDrawn(const Picture& picture, const std::string& what, const PixelRect& widget, int besideX,
                   int besideY, double least = 0.3) {
    const double share = differingShare(picture, widget, widget.shiftedTo(besideX, besideY));
    EXPECT_GT(share, least) << what << " is not drawn: only " << share << " of its pixels stand out";
  }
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
  CEGUI::Window* fuelButton = openCraftingAt(grelk::ITEM_FUEL);
  ASSERT_NE(fuelButton, nullptr) << "the crafting window offers no fuel barrel";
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

  // 6b. The same with a full item bar: a stick makes a wooden box, which
  //     finds no room in the bar, so it is set down on the ground beside
  //     the player and stays there; the stick is paid, nothing is lost.
  ASSERT_EQ(inventory->add(2, grelk::ITEM_STICK), 2u);
  const grelk::InventoryItemType fillers[] = {grelk::ITEM_BANANA, grelk::ITEM_FRUIT,        grelk::ITEM_SUGAR,
                                              grelk::ITEM_AXE,    grelk::ITEM_DRILL,        grelk::ITEM_STONE,
                                              grelk::ITEM_METAL_PIECE, grelk::ITEM_LONG_METAL_PIECE,
                                              grelk::ITEM_METAL_CYLINDER, grelk::ITEM_RED_CIRCUIT_BOARD};
  for (const grelk::InventoryItemType filler : fillers) {
    if (inventory->hasRoomFor(grelk::ITEM_WOODEN_BOX)) {
      ASSERT_EQ(inventory->add(1, filler), 1u) << filler;
    }
  }
  ASSERT_FALSE(inventory->hasRoomFor(grelk::ITEM_WOODEN_BOX)) << "the bar still has room";
  const std::uint32_t itemsBefore = inventory->countAll();
  // The recipes are looked up as the window opens (and after each craft):
  // closed and opened again, it offers the box.
  input.tap(XK_c);
  ASSERT_TRUE(waitFor([&] { return !shows(grelk::gui::kCraftingMenu); })) << "C did not close crafting";
  CEGUI::Window* boxButton = openCraftingAt(grelk::ITEM_WOODEN_BOX);
  ASSERT_NE(boxButton, nullptr) << "the crafting window offers no wooden box";
  ASSERT_NE(snapshot("7b_crafting_with_a_full_bar"), nullptr);
  const auto boxesInTheWorld = [&] {
    std::vector<std::shared_ptr<framework::Entity>> boxes;
    for (const auto& entity : bus()->getEntityList()) {
      const auto item = std::dynamic_pointer_cast<grelk::InventoryEntity>(entity);
      if (item && item->getItemType() == grelk::ITEM_WOODEN_BOX) boxes.push_back(entity);
    }
    return boxes;
  };
  ASSERT_TRUE(boxesInTheWorld().empty());
  clickAt(rectOf([&] { return boxButton; }));
  ASSERT_TRUE(waitFor([&] { return boxesInTheWorld().size() == 1; })) << "the box was not set down in the world";
  EXPECT_EQ(carried(grelk::ITEM_STICK), 1u) << "the recipe took one stick";
  EXPECT_EQ(carried(grelk::ITEM_WOODEN_BOX), 0u);
  EXPECT_EQ(inventory->countAll(), itemsBefore - 1) << "only the stick left the bar";
  const std::shared_ptr<framework::Entity> box = boxesInTheWorld().front();
  const auto player = std::dynamic_pointer_cast<grelk::Player>(grelk::Gamestate::get().getPlayer());
  ASSERT_NE(player, nullptr);
  // It comes to rest on the ground near the player: still for a while, and
  // a ray from just under its middle meets the ground right below it. (The
  // physics holds a body still in the air until its chunk's collision mesh
  // is there.) Under the start cave's roof it once went onto the roof,
  // slid off the island and fell into the void.
  testsupport::RestWatch watch(0.002, 10);
  framework::Vector4d ground;
  const auto onTheGround = [&](const framework::Vector4d& at) {
    return testsupport::castPhysicsRay(*bus(), framework::Vector4d(at.x, at.y - 0.3, at.z, 0.0),
                                       framework::Vector4d(at.x, at.y - 3.0, at.z, 0.0), ground) &&
           ground.y > at.y - 1.0;
  };
  ASSERT_TRUE(waitFor([&] {
    const framework::Vector4d at = box->getPosition();
    return watch.resting(at, true, false, world->getTickCount()) && onTheGround(at);
  })) << "the box never came to rest on the ground; it is at " << box->getPosition().y << ", the ground under it at "
      << ground.y;
  const framework::Vector4d rest = box->getPosition();
  EXPECT_LT(std::hypot(rest.x - player->getPosition().x, rest.z - player->getPosition().z), 3.0)
      << "the box was set down far from the player";
  // Crafting closed and the view turned to the box, for the picture.
  input.tap(XK_c);
  ASSERT_TRUE(waitFor([&] { return !shows(grelk::gui::kCraftingMenu); })) << "C did not close crafting";
  {
    const framework::Vector4d view = player->getViewDirection();
    const framework::Vector4d eye = player->getPosition();
    const double dx = rest.x - eye.x, dy = rest.y - (eye.y + 0.6), dz = rest.z - eye.z;
    const double yaw = std::atan2(dx, dz) - std::atan2(view.x, view.z);
    const double pitch = std::atan2(-dy, std::hypot(dx, dz)) - std::asin(std::clamp(-view.y, -1.0, 1.0));
    player->sendMessage(framework::messages::AddRotatePlayerMessage(yaw, pitch));
  }
  ASSERT_TRUE(waitFor([&] {
    const framework::Vector4d view = player->getViewDirection();
    const framework::Vector4d eye = player->getPosition();
    const double dx = rest.x - eye.x, dz = rest.z - eye.z;
    return std::abs(std::atan2(dx, dz) - std::atan2(view.x, view.z)) < 0.1;
  })) << "the view did not turn to the box";
  ASSERT_TRUE(waitTicks(10));
  ASSERT_NE(snapshot("7c_box_set_down"), nullptr);
  input.tap(XK_c);
  ASSERT_TRUE(waitFor([&] { return shows(grelk::gui::kCraftingMenu); })) << "C opened no crafting again";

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
