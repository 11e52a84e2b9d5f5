// Every window of the game at the smallest size the game window allows, in
// English and in Russian, drawn in the real window: each text a widget shows
// fits that widget (a caption wider than its button, or more wrapped lines
// than its panel holds, is cut off on the screen). Each window's picture is
// kept under build/texts-screenshots/<language>_<window>.png.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>
#include <CEGUI/LeftAlignedRenderedString.h>
#include <CEGUI/RenderedStringWordWrapper.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "game/graphics/WindowMinimumSize.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"
#include "game/gui/inventory/InventoryWindows.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryFactory.h"
#include "gui/GlMenuFixture.h"

namespace texts_fit_gl_test {

namespace fs = std::filesystem;

// How much larger than its room a text may be, in pixels: the glyphs'
// rounding.
constexpr float kSlack = 1.0f;

bool contains(const CEGUI::String& text, const char* part) {
  return std::string(text.c_str()).find(part) != std::string::npos;
}

// The texts under the widget (itself included) that do not fit where they
// are drawn, one line each: what, how large, and the room there is.
void collectCutTexts(const CEGUI::Window* widget, std::vector<std::string>& cuts) {
  if (!widget->isEffectiveVisible()) return;
  const CEGUI::String& type = widget->getType();
  // Typed text scrolls in its box, and a frame window's title is drawn and
  // checked by its title bar.
  const bool checked = !contains(type, "Editbox") && !contains(type, "FrameWindow") &&
                       !widget->getText().empty() && widget->getFont() != nullptr;
  if (checked) {
    const CEGUI::Rectf area = widget->getUnclippedInnerRect().get();
    const CEGUI::String& text = widget->getText();
    // A frame window's title bar shows its parent's text.
    const CEGUI::RenderedString& rendered = widget->getRenderedString();
    float width = rendered.getHorizontalExtent(widget);
    float height = rendered.getVerticalExtent(widget);
    if (widget->isPropertyPresent("HorzFormatting") &&
        contains(widget->getProperty("HorzFormatting"), "WordWrap")) {
      CEGUI::RenderedStringWordWrapper<CEGUI::LeftAlignedRenderedString> wrapped(rendered);
      wrapped.format(widget, area.getSize());
      width = wrapped.getHorizontalExtent(widget);
      height = wrapped.getVerticalExtent(widget);
    }
    if (width > area.getWidth() + kSlack || height > area.getHeight() + kSlack) {
      std::ostringstream line;
      line << "\"" << text.c_str() << "\" (" << widget->getNamePath().c_str() << ") needs " << width << " x "
           << height << " pixels, has " << area.getWidth() << " x " << area.getHeight();
      cuts.push_back(line.str());
    }
  }
  for (size_t i = 0; i < widget->getChildCount(); ++i) collectCutTexts(widget->getChildAtIdx(i), cuts);
}

class TextsAtTheSmallestWindow : public guitest::GlMenuFixture {
 protected:
  std::function<void(grelk::GUI&)> configureGui() override {
    grelk::InventoryFactory::registerItemTypes();
    return [](grelk::GUI& gui) { grelk::gui::addInventoryWindows(gui); };
  }
  irr::core::dimension2du windowSize() const override {
    return irr::core::dimension2du(grelk::kMinimumWindowWidth, grelk::kMinimumWindowHeight);
  }

  std::shared_ptr<grelk::gui::GuiWindow> window(std::int32_t type) { return environment->made->getWindow(type); }

  // Draws a frame and keeps its picture as the named file.
  void keepPicture(const std::string& name) {
    const std::string file = frameScreenshot();
    ASSERT_FALSE(file.empty()) << "no screenshot of " << name;
    std::error_code ignored;
    fs::create_directories(kKeptFolder, ignored);
    fs::copy_file(file, kKeptFolder + name + ".png", fs::copy_options::overwrite_existing, ignored);
  }

  const std::string kKeptFolder = std::string(TARVOK_RUN_FOLDER) + "/../texts-screenshots/";
};

struct Shown {
  std::int32_t type;
  const char* name;
};
const Shown kWindows[] = {
    {grelk::gui::kStartMenu, "start_menu"},
    {grelk::gui::kGameMenu, "game_menu"},
    {grelk::gui::kInventoryWindow, "hud"},
    {grelk::gui::kNewGameMenu, "new_game"},
    {grelk::gui::kNewGameInfoMenu, "story"},
    {grelk::gui::kLoadGameMenu, "load_game"},
    {grelk::gui::kOptionsMenu, "options"},
    {grelk::gui::kHelpTextLog, "help_text_log"},
    {grelk::gui::kExperienceMenu, "experience"},
    {grelk::gui::kCraftingMenu, "crafting"},
    {grelk::gui::kInventoryExploreWindow, "explore"},
    {grelk::gui::kGameOverMenu, "game_over"},
    {grelk::gui::kMultiplayerOptions, "multiplayer"},
    {grelk::gui::kPlayerInventoryMenu, "inventory"},
};

TEST_F(TextsAtTheSmallestWindow, EveryTextOfEveryWindowFitsInBothLanguages) {
  ASSERT_NE(environment->made, nullptr);
  for (const Shown& shown : kWindows)
    ASSERT_TRUE(testsupport::waitFor([&] { return window(shown.type) != nullptr; })) << shown.name;
  closeStartMenu();
  // Something to explore: a storehouse's items and the player's, so the
  // explore window's lists and their headings are filled.
  auto storehouse = std::make_shared<grelk::InventoryData>(100);
  auto player = std::make_shared<grelk::InventoryData>(10);
  storehouse->add(25, grelk::ITEM_STICK);
  player->add(3, grelk::ITEM_BANANA);
  processing->send(grelk::ExploreInventoryMessage(storehouse, player));

  struct Language {
    std::int32_t id;
    const char* name;
  };
  for (const Language language : {Language{grelk::kLanguageEnglishText, "english"},
                                  Language{grelk::kLanguageRussianText, "russian"}}) {
    onWorld([&] { grelk::setLanguage(language.id); });
    for (const Shown& shown : kWindows) {
      SCOPED_TRACE(std::string(language.name) + " " + shown.name);
      const auto menu = window(shown.type);
      processing->send(grelk::gui::GuiMessage(grelk::gui::GuiData::kShow, shown.type));
      // Opening a window closes the one before it.
      ASSERT_TRUE(testsupport::waitFor([&] {
        for (const Shown& other : kWindows)
          if (window(other.type)->isVisible() != (other.type == shown.type)) return false;
        return true;
      })) << shown.name << " did not open alone";
      // Laid out for the window's size by the frame that draws it.
      onWorld([this] { graphics->frame(); });
      std::vector<std::string> cuts;
      onWorld([&] {
        if (CEGUI::Window* root = menu->getRootWindow()) collectCutTexts(root, cuts);
      });
      for (const std::string& cut : cuts) ADD_FAILURE() << cut;
      keepPicture(std::string(language.name) + "_" + shown.name);
    }
  }
  onWorld([] { grelk::setLanguage(grelk::kLanguageEnglishText); });
}

}  // namespace texts_fit_gl_test
