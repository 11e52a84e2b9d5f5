/*
 * Checks how the version text is composed from a fixed release name and a source tag, how that tag
 * is read from a file, and that the finished text is kept between calls.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/AppTestSupport.h"
#include "game/app/Version.h"

namespace {

TEST(Version, JoinsTheReleaseNameAndTheTagWithAHyphen) {
  EXPECT_EQ(grelk::makeVersionText("abc"), "0.14.1-release-abc");
  EXPECT_EQ(grelk::makeVersionText(""), "0.14.1-release-");
  EXPECT_EQ(grelk::makeVersionText(grelk::kNoSourceTag), "0.14.1-release-no-source");
}

TEST(Version, TheSourceTagIsTheFirstLineOfTheFile) {
  apptest::TempFolder folder;
  struct Case {
    const char* content;
    const char* tag;
  };
  const Case cases[] = {
      {"abc\nsecond line\nthird", "abc"},
      {"abc", "abc"},
      {"", ""},
      {"\nafter an empty first line", ""},
      {"win\r\nrest", "win"},
  };
  for (const Case& c : cases) {
    apptest::writeFile(folder / "source.dat", c.content);
    EXPECT_EQ(grelk::readSourceTagFrom(folder / "source.dat"), c.tag) << c.content;
  }
  // A file that is not there gives a placeholder tag, unlike an empty file, whose tag is empty.
  EXPECT_EQ(grelk::readSourceTagFrom(folder / "missing.dat"), "no-source");
}

TEST(Version, IsBuiltOnceAndHandedOutAgain) {
  const char* first = grelk::getVersionString();
  const char* second = grelk::getVersionString();
  // Compares addresses, not characters: both calls must return the same stored buffer.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, grelk::makeVersionText(grelk::readSourceTag()).c_str());
  EXPECT_EQ(std::strncmp(first, "0.14.1-release-", 15), 0);
}

}  // namespace
