// The rule every saved data-map file of the game is read by, and the
// numbered copies a damaged file is kept aside as.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "framework/data/DamagedCopy.h"
#include "framework/data/DataMap.h"
#include "framework/data/SavedMapFile.h"

namespace {

using datatest::folderListing;
using datatest::LogCatcher;
using datatest::readFile;
using datatest::writeFile;
using framework::data::DataMap;
using framework::data::SavedMapState;

using SavedMaps = datatest::TempFolder;

// A whole data-map file with one key.
std::string wholeFile() {
  DataMap map;
  map.set("Position", std::int32_t{7});
  const auto bytes = map.encode().getBuffer()->bytes();
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(SavedMaps, EachKindOfFileIsJudgedByTheOneRule) {
  struct Case {
    const char* what;
    std::string bytes;  // written as the file
    bool makeFolder;    // a folder stands where the file should be
    SavedMapState state;
    const char* line;   // the "[error] " line's words; nullptr: no line
    bool keptAside;
  };
  const std::string whole = wholeFile();
  const Case cases[] = {
      {"missing", "", false, SavedMapState::Missing, nullptr, false},
      {"whole", whole, false, SavedMapState::Read, nullptr, false},
      {"empty", "", false, SavedMapState::SetAside, "is empty; the test goes on", true},
      {"cut short", whole.substr(0, whole.size() - 3), false, SavedMapState::SetAside,
       "is damaged; the test goes on", true},
      {"random bytes", std::string("\x07\x00\x00\x00garbage", 11), false, SavedMapState::SetAside,
       "is damaged; the test goes on", true},
      {"a folder", "", true, SavedMapState::Unreadable, "cannot be read", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = path(std::string(c.what) + ".dat");
    if (c.makeFolder) {
      std::filesystem::create_directory(file);
    } else if (c.state != SavedMapState::Missing) {
      writeFile(file, c.bytes);
    }
    LogCatcher log;
    DataMap map(file);
    EXPECT_EQ(c.state, framework::data::checkSavedMap(map, "test file", "the test goes on"));
    EXPECT_EQ(c.state == SavedMapState::Read, !map.empty()) << "only a read file leaves entries";
    if (c.line) {
      EXPECT_EQ(1u, log.count({"[error] The test file " + file, c.line}));
    } else {
      EXPECT_TRUE(log.matching({"[error] "}).empty());
    }
    EXPECT_EQ(c.keptAside, std::filesystem::exists(file + ".bad"));
    if (c.keptAside) {
      EXPECT_EQ(c.bytes, readFile(file + ".bad"));
    }
    EXPECT_EQ(framework::data::mayReplace(c.state), c.state != SavedMapState::Unreadable);
  }
}

// A newer damaged file never replaces an older copy: copies are numbered,
// and a gap left by a removed copy is filled first.
TEST_F(SavedMaps, DamagedCopiesAreNumberedAndNeverReplaced) {
  struct Case {
    const char* what;
    std::vector<std::string> present;  // copies already there
    std::string expected;
  };
  const Case cases[] = {
      {"first copy", {}, "f.bad"},
      {"second copy", {"f.bad"}, "f.bad.1"},
      {"third copy", {"f.bad", "f.bad.1"}, "f.bad.2"},
      {"a gap", {"f.bad", "f.bad.2"}, "f.bad.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    for (const std::string& copy : c.present) writeFile(path(copy), "older " + copy);
    writeFile(path("f"), "newest");
    LogCatcher log;
    EXPECT_EQ(path(c.expected), framework::data::keepDamagedCopy(path("f")));
    EXPECT_EQ("newest", readFile(path(c.expected)));
    for (const std::string& copy : c.present) EXPECT_EQ("older " + copy, readFile(path(copy)));
    EXPECT_FALSE(std::filesystem::exists(path("f")));
    EXPECT_EQ(1u, log.count({"[warn ] Damaged file " + path("f") + " kept as " + path(c.expected)}));
  }
}

TEST_F(SavedMaps, ACopyThatCannotBeMadeIsReported) {
  LogCatcher log;
  EXPECT_EQ("", framework::data::keepDamagedCopy(path("missing")));
  EXPECT_EQ(1u, log.count({"[error] Cannot keep damaged file " + path("missing")}));
  EXPECT_TRUE(folderListing(folder()).empty());
}

}  // namespace
