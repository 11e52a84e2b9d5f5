#pragma once
// What the end-to-end tests share: the game's own window (OpenGL under
// Xvfb) driven by real X events made by the X server through XTest, the
// places of widgets in it, and measures of how pictures of it differ.
//
// Include this header last: Xlib's macros (None, Bool, KeyPress, ...) would
// clash with the engine's and the game's names in headers after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "framework/Gamestate.h"
#include "framework/math/GrelkVector.h"
#include "game/app/GameContent.h"
#include "game/app/GameMenus.h"
#include "game/gui/GUI.h"
#include "game/gui/CraftingMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "world/IslandViewTestSupport.h"
#include "tests/support/XTestInput.h"

namespace endtoend {

namespace fs = std::filesystem;
using framework::Vector4d;
using islandview::Picture;

inline double horizontalDistance(const Vector4d& a, const Vector4d& b) { return std::hypot(a.x - b.x, a.z - b.z); }

inline double angleBetween(const Vector4d& a, const Vector4d& b) {
  const double la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  const double lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
  if (la == 0.0 || lb == 0.0) return 0.0;
  return std::acos(std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), -1.0, 1.0));
}

// A widget's place in the window, in pixels.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  PixelRect shiftedTo(int x, int y) const { return PixelRect{x, y, x + width(), y + height()}; }
};

// Share of the pixels of `inside` that differ clearly from the pixel at the
// same place in `beside` (a patch of the same size).
inline double differingShare(const Picture& picture, const PixelRect& inside, const PixelRect& beside) {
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
inline double changedShare(const Picture& before, const Picture& after, const PixelRect& rect) {
  long changed = 0, all = 0;
  for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, before.height()); ++y) {
    for (int x = std::max(rect.left, 0); x < std::min(rect.right, before.width()); ++x) {
      ++all;
      changed += islandview::channelStep(before.at(x, y), after.at(x, y)) > 24;
    }
  }
  return all ? static_cast<double>(changed) / static_cast<double>(all) : 0.0;
}

// The same over the whole picture; pictures of different sizes differ wholly.
inline double changedShare(const Picture& a, const Picture& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 1.0;
  return changedShare(a, b, PixelRect{0, 0, a.width(), a.height()});
}

// The game's window with the game's kinds and makers, as the program
// registers them, and real X input for it.
class GameWindowTest : public islandview::IslandView {
 protected:
  void SetUp() override {
    content.emplace();
    IslandView::SetUp();
    ASSERT_TRUE(input.ready()) << input.problem();
  }

  void TearDown() override {
    // A key or button left down would reach whatever window has the focus next.
    if (input.ready()) {
      for (const KeySym key : {XK_w, XK_space}) input.key(key, false);
      input.button(1, false);
    }
    IslandView::TearDown();
    content.reset();
  }

  // The started World's window, shown and focused.
  void findGameWindow() {
    onWorld([&] {
      const auto engine = world->getGraphics()->engineForTests();
      window = static_cast<Window>(engine.driver->getExposedVideoData().OpenGLLinux.X11Window);
    });
    ASSERT_TRUE(waitFor([&] { return input.isViewable(window); })) << "the game's window is not shown";
    ASSERT_TRUE(focusGameWindow());
  }

  // The World started with no command-line option and its menus (installed
  // into the parts before), its window focused.
  void startAtTheMenu() {
    makeOptions({});
    startWorld();
    ASSERT_FALSE(HasFailure());
    gui = std::dynamic_pointer_cast<grelk::GUI>(world->getGui());
    ASSERT_NE(gui, nullptr) << "the World made no menus";
    findGameWindow();
  }

  template <class Menu>
  std::shared_ptr<Menu> menu(std::int32_t type) {
    return std::dynamic_pointer_cast<Menu>(gui->getWindow(type));
  }
  bool shows(std::int32_t type) {
    const auto shown = gui->getWindow(type);
    return shown && shown->isVisible();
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

  // C opens crafting; the button of the item's recipe once the window
  // offers it, null when it never does.
  CEGUI::Window* openCraftingAt(std::int32_t itemType) {
    input.tap(XK_c);
    EXPECT_TRUE(waitFor([&] { return shows(grelk::gui::kCraftingMenu); })) << "C opened no crafting";
    const auto crafting = menu<grelk::gui::CraftingMenu>(grelk::gui::kCraftingMenu);
    if (!crafting) return nullptr;
    CEGUI::Window* button = nullptr;
    waitFor([&] {
      onWorld([&] {
        const auto& types = crafting->getCraftableTypes();
        const auto at = std::find(types.begin(), types.end(), itemType);
        const auto& buttons = crafting->getItemButtons();
        const auto index = static_cast<std::size_t>(at - types.begin());
        button = at != types.end() && index < buttons.size() ? buttons[index] : nullptr;
      });
      return button != nullptr;
    });
    return button;
  }

  bool focusGameWindow() {
    if (!input.focus(window)) return false;
    return waitFor([&] {
      bool active = false;
      onWorld([&] { active = world->getGraphics()->isWindowActive(); });
      return active;
    });
  }

  // Moves the pointer in steps until the condition holds. Under ctest a
  // lone motion event now and then left the view as it was (cause not found
  // yet), so each step waits a while and the next one follows.
  bool moveMouseUntil(int dx, int dy, const std::function<bool()>& condition) {
    for (int step = 0; step < 12; ++step) {
      input.moveBy(dx, dy);
      if (waitFor(condition, std::chrono::seconds(10))) return true;
    }
    return false;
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

  // The next frame's picture; a copy is kept as <keptAs>.png when keptAs
  // names a file.
  std::unique_ptr<Picture> screenshot(const std::string& step, const std::string& keptAs) {
    const std::string file = takeScreenshot();
    EXPECT_FALSE(file.empty()) << "no screenshot at " << step;
    if (file.empty()) return nullptr;
    if (!keptAs.empty()) {
      std::error_code ignored;
      fs::create_directories(fs::path(keptAs).parent_path(), ignored);
      fs::copy_file(file, keptAs + ".png", fs::copy_options::overwrite_existing, ignored);
    }
    auto picture = std::make_unique<Picture>(file);
    EXPECT_TRUE(picture->loaded()) << file;
    return picture->loaded() ? std::move(picture) : nullptr;
  }

  testsupport::XTestInput input;
  Window window = 0;
  std::shared_ptr<grelk::GUI> gui;
  // The game's kinds and makers, put back as they were when it ends.
  std::optional<grelk::GameContent> content;
};

// The same with the texts and the menus as the program makes them, and each
// step's picture kept as build/<folder>/<step>.png for a person to look at.
class GameMenusTest : public GameWindowTest {
 protected:
  explicit GameMenusTest(const std::string& folder)
      : kKeptFolder(std::string(TARVOK_RUN_FOLDER) + "/../" + folder + "/") {}

  void SetUp() override {
    // The texts, as the program fills them before any window exists.
    grelk::loadTexts(grelk::kLanguageEnglishText);
    GameWindowTest::SetUp();
    grelk::installGameMenus(parts);
    fs::create_directories(kKeptFolder);
  }

  std::unique_ptr<Picture> snapshot(const std::string& step) { return screenshot(step, kKeptFolder + step); }

  const std::string kKeptFolder;
};

}  // namespace endtoend
