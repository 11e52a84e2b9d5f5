// What the start menus read of the program in the chosen language: why a
// world name is refused, and the load list's "(Last played: ...)".
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppTestSupport.h"
#include "game/app/GameData.h"
#include "game/app/GameMenus.h"
#include "game/app/WorldFolders.h"
#include "game/gui/TextTable.h"

namespace {

namespace fs = std::filesystem;

// Checks menu texts in English and Russian against a temporary saves folder holding one world.
// Each test builds its own GameMenuAccess over the fixture's data and switches the language
// between calls, which changes the text the next call returns.
class MenuTexts : public testing::Test {
 protected:
  void SetUp() override {
    grelk::initTexts();
    // The folder alone makes Meadow a listed world; no last-played time is recorded for it, hence
    // "never" in the label.
    fs::create_directories(folder / "saves/Meadow");
    data = std::make_shared<grelk::GameData>(folder / "gamedata.dat", folder / "saves");
  }
  // The language outlives a test, so English is put back for whichever runs next.
  void TearDown() override { grelk::setLanguage(grelk::kLanguageEnglishText); }

  // Declared before data so that it is destroyed after it.
  apptest::TempFolder folder;
  std::shared_ptr<grelk::GameData> data;
};

TEST_F(MenuTexts, EveryRefusedNameSaysWhyInTheChosenLanguage) {
  grelk::GameMenuAccess access(nullptr, data);
  struct Case {
    std::string name;
    const char* russian;
  };
  // Blank names count as empty, and 65 characters is one past the limit of 64.
  const Case cases[] = {
      {"", "Имя мира не может быть пустым."},
      {"   ", "Имя мира не может быть пустым."},
      {std::string(65, 'x'), "Имя мира может быть не длиннее 64 знаков."},
      {"..", "Имя мира не может быть \".\" или \"..\"."},
      {".hidden", "Имя мира не может начинаться с точки."},
      {"a/b", "Имя мира не может содержать '/'."},
      {"a\\b", "Имя мира не может содержать '\\'."},
      {"tab\there", "Имя мира не может содержать управляющие знаки."},
  };
  for (const Case& c : cases) {
    grelk::setLanguage(grelk::kLanguageEnglishText);
    // The English wording must equal the free function's, so it is not repeated in the table.
    EXPECT_EQ(access.worldNameProblem(c.name), grelk::worldNameProblem(c.name)) << c.name;
    grelk::setLanguage(grelk::kLanguageRussianText);
    EXPECT_EQ(access.worldNameProblem(c.name), c.russian) << c.name;
  }
  // Still in Russian from the last pass; an empty answer means the name is accepted, Cyrillic
  // letters included.
  EXPECT_EQ(access.worldNameProblem("Луг"), "");
}

TEST_F(MenuTexts, TheLoadListSaysWhenAWorldWasLastPlayedInTheChosenLanguage) {
  grelk::GameMenuAccess access(nullptr, data);
  grelk::setLanguage(grelk::kLanguageRussianText);
  auto worlds = access.listWorlds();
  ASSERT_EQ(worlds.size(), 1u);
  EXPECT_EQ(worlds[0].label, "Meadow - (Последняя игра: никогда)");
  EXPECT_EQ(worlds[0].name, "Meadow");
  grelk::setLanguage(grelk::kLanguageEnglishText);
  // Labels are finished strings, so the list is fetched again after the switch.
  worlds = access.listWorlds();
  ASSERT_EQ(worlds.size(), 1u);
  EXPECT_EQ(worlds[0].label, "Meadow - (Last played: never)");
}

}  // namespace
