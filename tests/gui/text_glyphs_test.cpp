// The game's font can draw every text of both languages: each row is valid
// UTF-8 and each of its characters has a glyph in the menus' font, so no
// text shows as empty boxes after a switch to Russian.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <cstdint>
#include <string>

#include "game/assets/AssetNames.h"
#include "game/gui/TextTable.h"
#include "game/texts/TextTableRows.h"
#include "gui/NullToolkit.h"

namespace {

// Strict UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF, no sequence cut short.
bool isValidUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) length = 1, code = lead;
    else if ((lead & 0xE0) == 0xC0) length = 2, code = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) length = 3, code = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) length = 4, code = lead & 0x07;
    else return false;
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

TEST(TextUtf8, TheCheckRefusesBrokenSequences) {
  EXPECT_TRUE(isValidUtf8("Продолжить"));
  for (const char* broken : {"\x80", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xD0"})
    EXPECT_FALSE(isValidUtf8(broken)) << broken;
}

TEST(TextUtf8, EveryRowOfBothLanguagesIsValidUtf8) {
  for (std::int32_t id = 0; id < grelk::kTextCount; ++id) {
    EXPECT_TRUE(isValidUtf8(grelk::text_rows::kEnglish[static_cast<std::size_t>(id)])) << "English id " << id;
    EXPECT_TRUE(isValidUtf8(grelk::text_rows::kRussian[static_cast<std::size_t>(id)])) << "Russian id " << id;
  }
}

class TextGlyphs : public ::testing::Test {
 protected:
  void SetUp() override {
    guitest::nullToolkitWithVanilla();
    grelk::initTexts();
    auto& fonts = CEGUI::FontManager::getSingleton();
    font = fonts.isDefined(fontName()) ? &fonts.get(fontName()) : &fonts.createFromFile(grelk::assets::guiDefaultFont);
  }
  void TearDown() override { grelk::setLanguage(grelk::kLanguageEnglishText); }

  // The font's name inside its file is the file's name without ".font".
  static CEGUI::String fontName() {
    const std::string file = grelk::assets::guiDefaultFont;
    return file.substr(0, file.size() - std::string(".font").size());
  }

  CEGUI::Font* font = nullptr;
};

TEST_F(TextGlyphs, TheMenusFontHasAGlyphForEveryCharacterOfEveryText) {
  for (std::int32_t language : {grelk::kLanguageEnglishText, grelk::kLanguageRussianText}) {
    grelk::setLanguage(language);
    for (std::int32_t id = 1; id < grelk::kTextCount; ++id) {
      const CEGUI::String text = grelk::getText(static_cast<grelk::Texts>(id));
      for (CEGUI::utf32 code : text) {
        if (code == '\n') continue;
        EXPECT_TRUE(font->isCodepointAvailable(code))
            << "language " << language << " id " << id << " lacks U+" << std::hex << code;
      }
    }
  }
  // The check can fail: a character outside the font's face has no glyph.
  EXPECT_FALSE(font->isCodepointAvailable(0x4E2D));
}

}  // namespace
