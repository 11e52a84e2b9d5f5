// The game's text table: the texts of both languages, the fallback for an
// unknown language or id, and the windows and listeners that follow a
// change of language.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gui/TextTable.h"
#include "gui/NullToolkit.h"

namespace {

using grelk::getText;
using grelk::Texts;

// CEGUI::String::c_str() gives UTF-8, the same encoding as the expected literals. The bytes are
// copied into the result, so it stays good after a temporary passed in is gone.
std::string utf8(const CEGUI::String& text) { return std::string(text.c_str()); }
// Switches the whole process to the language and leaves it there, so a later direct getText() in
// the same test reads in that language. The result is a copy and does not change with the next
// switch.
std::string textIn(std::int32_t language, std::int32_t id) {
  grelk::setLanguage(language);
  return utf8(getText(static_cast<Texts>(id)));
}

// Fills the table before each test and puts the language back after it. The language outlives a
// test, so one that ended in Russian would otherwise hand Russian to the next.
class TextTable : public ::testing::Test {
 protected:
  void SetUp() override { grelk::initTexts(); }
  // The language is the process's: every test leaves English behind.
  void TearDown() override { grelk::setLanguage(grelk::kLanguageEnglishText); }
};

// One row of expectations: a text id, given as a plain number, and the exact text it must have in
// each language, blanks and line breaks included.
struct TextCase {
  std::int32_t id;
  const char* english;
  const char* russian;
};

// The hints' texts, a text with line breaks, texts with trailing blanks,
// and both ends of the table.
const TextCase kTexts[] = {
    {1, "Continue", "Продолжить"},
    {26, "C - open crafting menu.", "С - открыть меню крафта"},
    {27, "Double-tap SPACE to fly.", "Дважды нажмите на ПРОБЕЛ чтобы взлететь."},
    {28, "Plant trees by choosing a baby palm from inventory and planting it on the ground.",
     "Сажайте деревья выбрав маленькую пальму из меню и посадив ее на землю."},
    {29, "TAB - open experience menu.", "ТАВ - открыть меню опыта"},
    {30, "Full inventory.", "Нет места в инвентаре"},
    {31, "You need energy in order to fly. Find oil barrels to get more energy. Find oil in terrain and use a "
         "Pickaxe tool to dig.",
     "Для полетов необходима энергия. Найдите нефтяные баррели, которые дают энергию. Ищите в грунте используя "
     "киркомотыгу для копяния."},
    {32, "Press F", "Нажмите А"},
    {33, "Walk to the Storehouse and point at it with the mouse. Press F. Start by taking inventory from the "
         "Storehouse.",
     "Начните игру взяв инвентарь из хранилища (деревянного домика). Наведите на него курсор и нажмите А."},
    {18, "Player menu \n(doubleclick to move to other)",
     "Меню игрока \n(нажмите дважды чтобы переложить в другое меню)"},
    {37,
     "You start in a closed room.\n\nTo begin with try to find your way out of it.\n\nYour goal is to get to the "
     "main island and defeat robot grelks that destroyed the world.\n",
     "Игра начинается в закрытой пещере. \nДля начала найдите способ выбраться из пещеры.\n\nЦель игры - добраться "
     "до главного острова и победить грелков, разрушивших мир.\n"},
    {73, "Dirt bombs can kill rotor grelks. ", "Грязевая бомба убивает летающих круглых грелков."},
    {101, "Fire bombs burn plants, kill some grelks and explode oil barrels",
     "Огненная бомба сжигает растения, убивает некоторых грелков и взрывает нефтяные баррели."},
    {107, "Factory", "Устройства"},
};

// The language changes between the two checks of a row and again before the next row, so each text
// is read right after a switch.
TEST_F(TextTable, EachLanguageAnswersItsOwnText) {
  for (const TextCase& c : kTexts) {
    EXPECT_EQ(textIn(grelk::kLanguageEnglishText, c.id), c.english) << "id " << c.id;
    EXPECT_EQ(textIn(grelk::kLanguageRussianText, c.id), c.russian) << "id " << c.id;
  }
}

// A string built byte by byte would fail here: the text has eight Cyrillic letters of two UTF-8
// bytes each and one blank, so 17 bytes but only 9 code points.
TEST_F(TextTable, RussianTextsAreDecodedToCodePointsNotBytes) {
  grelk::setLanguage(grelk::kLanguageRussianText);
  // "Нажмите А": nine letters and a blank, each one code point.
  const CEGUI::String text = getText(grelk::TEXT_HINT_OPEN_INVENTORY);
  // Must stop the test on a mismatch, because index 8 below exists only if the length is right.
  ASSERT_EQ(text.length(), 9u);
  EXPECT_EQ(text[8], 0x0410u) << "the last letter is the Cyrillic capital A";
}

// The Cyrillic А (U+0410) and the Latin A (U+0041) look alike on the screen, so a mixed-up letter
// cannot be seen by reading the texts. These ids are searched letter by letter for the Latin
// ranges.
TEST_F(TextTable, CapitalsThatLookLatinAreCyrillicInRussian) {
  grelk::setLanguage(grelk::kLanguageRussianText);
  for (std::int32_t id : {25, 26, 29, 32, 33}) {
    const CEGUI::String text = getText(static_cast<Texts>(id));
    for (std::size_t i = 0; i < text.length(); ++i) {
      const auto c = text[i];
      EXPECT_FALSE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << "Latin letter in Russian text " << id;
    }
  }
}

TEST_F(TextTable, TextZeroIsEmptyAndEveryOtherIdHasATextInBothLanguages) {
  for (std::int32_t language : {grelk::kLanguageEnglishText, grelk::kLanguageRussianText}) {
    EXPECT_EQ(textIn(language, grelk::TEXT_EMPTY), "");
    // Starts at 1 because id 0 is the one text that must be empty.
    for (std::int32_t id = 1; id < grelk::kTextCount; ++id)
      EXPECT_FALSE(textIn(language, id).empty()) << "language " << language << " id " << id;
  }
}

// Covers both edges: -1 is just below the first id, and kTextCount is the first number past the
// last one.
TEST_F(TextTable, AnIdOutsideTheTableIsTheEmptyText) {
  for (std::int32_t language : {grelk::kLanguageEnglishText, grelk::kLanguageRussianText})
    for (std::int32_t id : {-1, grelk::kTextCount, 1000})
      EXPECT_EQ(textIn(language, id), "") << "language " << language << " id " << id;
}

// An unknown language does not fall back to English: even ids that have a text in both languages
// answer with the empty one.
TEST_F(TextTable, AnyOtherLanguageGivesTheEmptyTextForEveryId) {
  for (std::int32_t language : {0, 3, -1, 99})
    for (std::int32_t id = 0; id < grelk::kTextCount; ++id)
      EXPECT_EQ(textIn(language, id), "") << "language " << language << " id " << id;
}

// Ids 74 to 77 must agree in both languages, while 79 and 47 are compared in Russian only. The
// last check guards against sharing too much: 73 and 101 are different texts about bombs.
TEST_F(TextTable, SharedTextsAreTheSame) {
  for (std::int32_t language : {grelk::kLanguageEnglishText, grelk::kLanguageRussianText})
    for (std::int32_t id : {75, 76, 77}) EXPECT_EQ(textIn(language, id), textIn(language, 74)) << id;
  EXPECT_EQ(textIn(grelk::kLanguageRussianText, 79), textIn(grelk::kLanguageRussianText, 47));
  EXPECT_NE(textIn(grelk::kLanguageEnglishText, 73), textIn(grelk::kLanguageEnglishText, 101));
}

// SetUp() has already filled the table once, so the call here is the second fill.
TEST_F(TextTable, FillingAgainChangesNothing) {
  const std::string before = textIn(grelk::kLanguageRussianText, grelk::TEXT_HINT_START);
  grelk::initTexts();
  EXPECT_EQ(textIn(grelk::kLanguageRussianText, grelk::TEXT_HINT_START), before);
}

// Reads through getText() directly, since textIn() would set the language itself and hide a
// loadTexts() that did not.
TEST_F(TextTable, LoadingAppliesTheChosenLanguage) {
  grelk::loadTexts(grelk::kLanguageRussianText);
  EXPECT_EQ(grelk::getLanguage(), grelk::kLanguageRussianText);
  EXPECT_EQ(utf8(getText(grelk::TEXT_HINT_FULL_INVENTORY)), "Нет места в инвентаре");
  grelk::loadTexts(grelk::kLanguageEnglishText);
  EXPECT_EQ(utf8(getText(grelk::TEXT_HINT_FULL_INVENTORY)), "Full inventory.");
}

class RecordedWindows : public TextTable {
 protected:
  // Hides the base SetUp(), so that one is called by name to fill the table. The toolkit must be
  // up before makeWindow() asks for the WindowManager singleton.
  void SetUp() override {
    TextTable::SetUp();
    guitest::nullToolkit();
  }
  static CEGUI::Window* makeWindow() { return CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow"); }
  // CEGUI only moves a destroyed window to its dead pool; the memory is freed when the pool is
  // cleaned.
  static void destroy(CEGUI::Window* window) { CEGUI::WindowManager::getSingleton().destroyWindow(window); }
};

// The window's text is set by hand only once, in English, so "Назад" can come only from the
// language switch.
TEST_F(RecordedWindows, ARecordedWindowFollowsAChangeOfLanguage) {
  CEGUI::Window* window = makeWindow();
  grelk::setWindowText(grelk::TEXT_BACK, window);
  EXPECT_EQ(utf8(window->getText()), "Back");
  grelk::setLanguage(grelk::kLanguageRussianText);
  EXPECT_EQ(utf8(window->getText()), "Назад");
  destroy(window);
}

// If both ids stayed recorded for the window, the text after a switch would depend on which was
// applied last.
TEST_F(RecordedWindows, RecordingAgainKeepsOnlyTheLaterId) {
  CEGUI::Window* window = makeWindow();
  grelk::setWindowText(grelk::TEXT_BACK, window);
  grelk::setWindowText(grelk::TEXT_CLOSE, window);
  grelk::setLanguage(grelk::kLanguageRussianText);
  EXPECT_EQ(utf8(window->getText()), "Закрыть");
  destroy(window);
}

TEST_F(RecordedWindows, ADestroyedWindowIsNoLongerRelabelled) {
  // Under AddressSanitizer a relabelled destroyed window is a use after free.
  CEGUI::Window* gone = makeWindow();
  grelk::setWindowText(grelk::TEXT_EXIT, gone);
  destroy(gone);
  // Frees the window's memory now. While it sat in the dead pool, a write to it would still reach
  // a valid object and go unnoticed.
  CEGUI::WindowManager::getSingleton().cleanDeadPool();
  // A second window shows that relabelling still works for the living after one record has gone.
  CEGUI::Window* kept = makeWindow();
  grelk::setWindowText(grelk::TEXT_LOAD, kept);
  grelk::setLanguage(grelk::kLanguageRussianText);
  EXPECT_EQ(utf8(kept->getText()), "Загрузить игру");
  destroy(kept);
}

TEST_F(RecordedWindows, ListenersRunInOrderAfterTheWindowsAreRelabelled) {
  CEGUI::Window* window = makeWindow();
  grelk::setWindowText(grelk::TEXT_OPTIONS, window);
  // Listeners stay for the whole process: they hold what they read, and
  // the window only while it lives.
  auto seen = std::make_shared<std::vector<std::string>>();
  // Both listeners share this one pointer to the window. Clearing it before the window is
  // destroyed quiets them for the switch back to English in TearDown(), which would otherwise read
  // a dead window.
  auto watched = std::make_shared<CEGUI::Window*>(window);
  grelk::addLanguageChangeListener([seen, watched] {
    if (*watched) seen->push_back("first:" + utf8((*watched)->getText()));
  });
  grelk::addLanguageChangeListener([seen, watched] {
    if (*watched) seen->push_back("second");
  });
  grelk::setLanguage(grelk::kLanguageRussianText);
  // "Настройки" in the first entry shows that the window already had its Russian text when the
  // listener ran. Exactly two entries also means that adding a listener does not call it.
  EXPECT_EQ(*seen, (std::vector<std::string>{"first:Настройки", "second"}));
  *watched = nullptr;
  destroy(window);
}

TEST_F(RecordedWindows, ARemovedListenerRunsNoMore) {
  // The listeners add different amounts, so the sum tells which ran: 1 + 10 = 11 after the first
  // switch, then 21 if only the kept one runs, where 22 would mean the removed one still did.
  auto runs = std::make_shared<int>(0);
  const grelk::LanguageListenerId removed = grelk::addLanguageChangeListener([runs] { *runs += 1; });
  const grelk::LanguageListenerId kept = grelk::addLanguageChangeListener([runs] { *runs += 10; });
  EXPECT_NE(removed, kept);
  // 0 is never a real listener's number, which is why removing 0 further down must leave the
  // others alone.
  EXPECT_EQ(grelk::addLanguageChangeListener(nullptr), 0u) << "no listener, no number";
  grelk::setLanguage(grelk::kLanguageRussianText);
  EXPECT_EQ(*runs, 11);
  grelk::removeLanguageChangeListener(removed);
  grelk::removeLanguageChangeListener(0);  // nothing
  grelk::setLanguage(grelk::kLanguageEnglishText);
  EXPECT_EQ(*runs, 21);
  grelk::removeLanguageChangeListener(kept);
  // Goes to the other language again, so the unchanged 21 cannot be put down to a switch that
  // changed nothing.
  grelk::setLanguage(grelk::kLanguageRussianText);
  EXPECT_EQ(*runs, 21);
}

// A text shown under a text id in the current language: the id's row in
// the other language turned into the current one, whatever else it holds
// kept.
TEST_F(TextTable, AHintTextIsRenderedInTheCurrentLanguageWithWhatItCarries) {
  using grelk::textRow;
  const std::int32_t english = grelk::kLanguageEnglishText;
  const std::int32_t russian = grelk::kLanguageRussianText;
  // textRow() is told the language, so the rows are fetched without touching the current one.
  const std::string flyEnglish = textRow(grelk::TEXT_HINT_FLY, english);
  const std::string flyRussian = textRow(grelk::TEXT_HINT_FLY, russian);
  // Given the current language and a text id as key, the text sent must come out as the text
  // shown.
  struct Case {
    const char* what;
    std::int32_t language;  // the current one
    std::int32_t key;
    std::string sent;
    std::string shown;
  };
  const Case cases[] = {
      {"the row alone", russian, grelk::TEXT_HINT_FLY, flyEnglish, flyRussian},
      {"and back", english, grelk::TEXT_HINT_FLY, flyRussian, flyEnglish},
      {"already in the language", russian, grelk::TEXT_HINT_FLY, flyRussian, flyRussian},
      {"numbers around it", russian, grelk::TEXT_HINT_FLY, "3 x " + flyEnglish + " (12)", "3 x " + flyRussian + " (12)"},
      {"another id's row", russian, grelk::TEXT_HINT_START, flyEnglish, flyEnglish},
      {"no row of the id", russian, grelk::TEXT_HINT_FLY, "12 %", "12 %"},
      {"the empty id", russian, grelk::TEXT_EMPTY, flyEnglish, flyEnglish},
      {"a key outside the table", russian, grelk::kTextCount, flyEnglish, flyEnglish},
      {"a negative key", russian, -1, flyEnglish, flyEnglish},
      {"no language", 0, grelk::TEXT_HINT_FLY, flyEnglish, flyEnglish},
  };
  // Where the key or the language has no row, or the text holds no row of that key, the text comes
  // back as it was sent. With language 0 this differs from getText(), which answers with the empty
  // text.
  for (const Case& c : cases) {
    grelk::setLanguage(c.language);
    EXPECT_EQ(grelk::inCurrentLanguage(c.key, c.sent), c.shown) << c.what;
  }
}

}  // namespace
