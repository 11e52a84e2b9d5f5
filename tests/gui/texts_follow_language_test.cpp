// Every text the windows show follows the chosen language: after a switch
// to Russian no caption, title, column head, list line or tooltip of any
// window is left in Latin letters only, and after the switch back to
// English none is left in Cyrillic. A text set in the code or a layout
// without an id of the text table shows up here, and so does a text on
// screen at the switch that keeps its old language (a hint, the experience
// lines over the head-up display). Typed text (edit boxes:
// world names, feedback) is the player's own and is not looked at; names
// that are the same in every language are listed below with their reason.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/messages/catalogue/InventoryRequests.h"
#include "game/gui/ExperienceTextDisplay.h"
#include "game/gui/GuiContext.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"
#include "game/gui/inventory/InventoryWindows.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCraftingBook.h"
#include "game/messages/HelpTextMessage.h"
#include "gui/StartMenusFixture.h"

namespace texts_follow_language_test {

bool isLatinLetter(CEGUI::utf32 c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isCyrillicLetter(CEGUI::utf32 c) { return c >= 0x0400 && c <= 0x04FF; }

// The captions shown as they are in every language.
const std::set<std::string> kSameInEveryLanguage = {
    // The language chooser names each language in itself.
    "English",
    "Русский",
    // The key table's two placeholder rows: no words of any language.
    "asd",
    "daf",
};

// One text a window shows, and where.
struct Shown {
  std::string text;
  std::string where;
};

bool isTyped(const CEGUI::Window* widget) {
  const std::string type = widget->getType().c_str();
  return type.find("Editbox") != std::string::npos;
}

// Every text under the widget (itself included), shown now or when its
// widget is shown: window texts, tooltips and the lines of lists, combo
// boxes and multi-column lists.
void collectTexts(const CEGUI::Window* widget, std::vector<Shown>& texts) {
  const std::string where = widget->getNamePath().c_str();
  if (!isTyped(widget)) texts.push_back({widget->getText().c_str(), where});
  texts.push_back({widget->getTooltipText().c_str(), where + " (tooltip)"});
  if (const auto* list = dynamic_cast<const CEGUI::Listbox*>(widget)) {
    for (std::size_t i = 0; i < list->getItemCount(); ++i)
      texts.push_back({list->getListboxItemFromIndex(i)->getText().c_str(), where + " (line)"});
  }
  if (const auto* combo = dynamic_cast<const CEGUI::Combobox*>(widget)) {
    for (std::size_t i = 0; i < combo->getItemCount(); ++i)
      texts.push_back({combo->getListboxItemFromIndex(i)->getText().c_str(), where + " (choice)"});
  }
  if (const auto* table = dynamic_cast<const CEGUI::MultiColumnList*>(widget)) {
    for (unsigned row = 0; row < table->getRowCount(); ++row)
      for (unsigned column = 0; column < table->getColumnCount(); ++column)
        if (const CEGUI::ListboxItem* item = table->getItemAtGridReference(CEGUI::MCLGridRef(row, column)))
          texts.push_back({item->getText().c_str(), where + " (cell)"});
  }
  for (std::size_t i = 0; i < widget->getChildCount(); ++i) collectTexts(widget->getChildAtIdx(i), texts);
}

// A text in the other language: letters of the other script and none of
// the chosen one.
bool isInTheOtherLanguage(const std::string& utf8, std::int32_t language) {
  const CEGUI::String text = grelk::toolkitString(utf8);
  bool latin = false;
  bool cyrillic = false;
  for (std::size_t i = 0; i < text.length(); ++i) {
    latin = latin || isLatinLetter(text[i]);
    cyrillic = cyrillic || isCyrillicLetter(text[i]);
  }
  return language == grelk::kLanguageRussianText ? latin && !cyrillic : cyrillic && !latin;
}

TEST(TextsFollowLanguage, ATextIsTakenForTheOtherLanguageByItsLetters) {
  struct Case {
    const char* text;
    std::int32_t language;
    bool other;
  };
  const Case cases[] = {
      {"Birds", grelk::kLanguageRussianText, true},
      {"XP: 42", grelk::kLanguageRussianText, true},
      {"Опыт: 42", grelk::kLanguageRussianText, false},
      {"World 1 - (Последняя игра: никогда)", grelk::kLanguageRussianText, false},
      {"+10", grelk::kLanguageRussianText, false},
      {"", grelk::kLanguageRussianText, false},
      {"Назад", grelk::kLanguageEnglishText, true},
      {"Back", grelk::kLanguageEnglishText, false},
      {"0.0", grelk::kLanguageEnglishText, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isInTheOtherLanguage(c.text, c.language), c.other) << c.text;
}

class TextsFollowLanguageInWindows : public guitest::StartMenusFixture {
 protected:
  void SetUp() override {
    StartMenusFixture::SetUp();
    grelk::InventoryFactory::registerItemTypes();
    beforeInit = [](grelk::GUI& made) { grelk::gui::addInventoryWindows(made); };
    craftingBook = std::make_shared<grelk::ItemCraftingBook>();
    // A world to list in the load menu.
    makeWorldFolder("Island");
    makeGui();
    for (std::int32_t type = 0; type < grelk::gui::kWindowTypeCount; ++type)
      ASSERT_TRUE(testsupport::waitFor([&] { return gui->getWindow(type) != nullptr; })) << "window " << type;
    // Something to explore, so that the explore window's lists, headings
    // and item names are filled.
    auto storehouse = std::make_shared<grelk::InventoryData>(100);
    auto player = std::make_shared<grelk::InventoryData>(10);
    storehouse->add(25, grelk::ITEM_STICK);
    player->add(3, grelk::ITEM_BANANA);
    processing->send(grelk::ExploreInventoryMessage(storehouse, player));
    // On screen at the switch: a hint (on the head-up display and in the
    // explore window) and the red experience lines over the display.
    processing->send(framework::messages::ShowHintMessage(grelk::TEXT_HINT_START, grelk::getUtf8Text(grelk::TEXT_HINT_START)));
    experienceText = std::make_shared<grelk::gui::ExperienceTextDisplay>(grelk::gui::getGuiContext());
    experienceText->show(12);
    ASSERT_TRUE(testsupport::waitFor([&] { return experienceText->getWindow()->isPending(); }));
    experienceText->refresh();
    settle();
    onGui([&] { ASSERT_NE(experienceText->getWindow()->getWindow()->getParent(), nullptr) << "the lines are on show"; });
  }
  void TearDown() override {
    if (experienceText) experienceText->release();
    onGui([] { grelk::setLanguage(grelk::kLanguageEnglishText); });
    StartMenusFixture::TearDown();
  }

  std::shared_ptr<grelk::gui::ExperienceTextDisplay> experienceText;

  // Every window opened in turn (some fill their texts when they open),
  // each with the texts that are in the other language.
  std::vector<std::string> textsInTheOtherLanguage(std::int32_t language) {
    std::vector<std::string> found;
    for (std::int32_t type = 0; type < grelk::gui::kWindowTypeCount; ++type) {
      command(grelk::gui::GuiData::kShow, type);
      const auto window = gui->getWindow(type);
      EXPECT_TRUE(testsupport::waitFor([&] { return window->isVisible(); })) << "window " << type << " did not open";
      std::vector<Shown> texts;
      onGui([&] {
        if (CEGUI::Window* root = window->getRootWindow()) collectTexts(root, texts);
      });
      for (const Shown& shown : texts) {
        if (kSameInEveryLanguage.count(shown.text) == 0 && isInTheOtherLanguage(shown.text, language))
          found.push_back("window " + std::to_string(type) + ": \"" + shown.text + "\" (" + shown.where + ")");
      }
    }
    return found;
  }
};

TEST_F(TextsFollowLanguageInWindows, EveryWindowShowsOnlyTheChosenLanguage) {
  struct Language {
    std::int32_t id;
    const char* name;
  };
  // Russian first: the windows were built in English and must follow.
  for (const Language language :
       {Language{grelk::kLanguageRussianText, "Russian"}, Language{grelk::kLanguageEnglishText, "English"}}) {
    onGui([&] { grelk::setLanguage(language.id); });
    std::string shown;
    for (const std::string& text : textsInTheOtherLanguage(language.id)) shown += "  " + text + "\n";
    EXPECT_TRUE(shown.empty()) << "texts that did not follow the switch to " << language.name
                               << " (give each a text id in game/texts):\n"
                               << shown;
  }
}

}  // namespace texts_follow_language_test
