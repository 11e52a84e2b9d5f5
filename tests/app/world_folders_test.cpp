/*
 * Checks the rules that turn a world name into a folder inside the save folder. One function
 * answers with an empty text for a usable name and with a reason for a refused one; the path,
 * containment and creation functions are then tried with good names and with names that would lead
 * elsewhere.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppTestSupport.h"
#include "game/app/WorldFolders.h"

namespace {

// Repeats whole pieces, not bytes, so a letter of several bytes stays intact.
std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(WorldNames, AcceptsLettersOfAnyScriptBlanksAndPunctuation) {
  const std::string names[] = {
      "World 1",
      "Мир Тарвока",  // Russian
      "島の世界",
      "a.b, (c) - d! é",
      " leading and trailing blanks ",
      "trailing dot.",
      repeat("ж", 64),  // 64 characters in 128 bytes
      repeat("x", 64),
  };
  for (const std::string& name : names) {
    EXPECT_EQ(grelk::worldNameProblem(name), "") << name;
  }
}

TEST(WorldNames, RefusesNamesThatAreNoSafeFolderName) {
  // 65 characters are one over the limit, whatever their size in bytes. The explicit length of 8
  // keeps the zero byte, which would otherwise end the string after "nul".
  const std::string names[] = {
      "",
      // Blanks only read as no name at all.
      " ",
      "   ",
      "\xc2\xa0 \xc2\xa0",
      repeat("x", 65),
      repeat("ж", 65),
      ".",
      "..",
      ".hidden",
      "a/b",
      "../escape",
      "/absolute",
      "a\\b",
      std::string("nul\0byte", 8),
      "tab\there",
      "new\nline",
      "del\x7f",
      "c1 \xc2\x85 next line",
  };
  for (const std::string& name : names) {
    EXPECT_NE(grelk::worldNameProblem(name), "") << name;
    // A refused name gives an empty path too, so there is nothing to open by mistake.
    EXPECT_EQ(grelk::worldFolderPath("saves", name), "") << name;
  }
}

TEST(WorldNames, BlanksOnlyAreRefusedAsAnEmptyName) {
  EXPECT_EQ(grelk::worldNameProblem("   "), grelk::worldNameProblem(""));
}

TEST(WorldNames, CountsCharactersNotBytes) {
  EXPECT_EQ(grelk::countCharacters("Мир"), 3u);
  // The middle character takes three bytes in UTF-8, so five bytes count as 3.
  EXPECT_EQ(grelk::countCharacters("a島b"), 3u);
  EXPECT_EQ(grelk::countCharacters(""), 0u);
}

TEST(WorldFolders, PathsStayDirectlyInsideTheSaveFolder) {
  EXPECT_EQ(grelk::worldFolderPath("saves", "World 1"), "saves/World 1/");
  EXPECT_TRUE(grelk::staysUnderFolder("saves", "World 1"));
  EXPECT_TRUE(grelk::staysUnderFolder("saves/", "World 1"));
  EXPECT_TRUE(grelk::staysUnderFolder("/tmp/x/saves", "Мир"));
  EXPECT_FALSE(grelk::staysUnderFolder("saves", ".."));
  EXPECT_FALSE(grelk::staysUnderFolder("saves", "."));
  EXPECT_FALSE(grelk::staysUnderFolder("saves", "a/../../b"));
  // This one stays below the save folder but not directly inside it, so it is refused as well.
  EXPECT_FALSE(grelk::staysUnderFolder("saves", "a/b"));
  EXPECT_FALSE(grelk::staysUnderFolder("saves", "/etc"));
  EXPECT_FALSE(grelk::staysUnderFolder("saves", ""));
}

TEST(WorldFolders, CreatesTheFolderOnlyForAGoodName) {
  apptest::TempFolder temp;
  const std::string saves = temp / "saves";
  apptest::LogCapture log;

  EXPECT_TRUE(grelk::createWorldFolder(saves, "Мир 1"));
  EXPECT_TRUE(std::filesystem::is_directory(saves + "/Мир 1"));

  EXPECT_FALSE(grelk::createWorldFolder(saves, "../outside"));
  // Joined to the save folder, the name would have led here, beside it.
  EXPECT_FALSE(std::filesystem::exists(temp / "outside"));
  EXPECT_EQ(log.count({"[error] ", "../outside"}), 1u);
}

}  // namespace
