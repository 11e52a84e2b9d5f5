// Nothing in the game starts its built-in self-tests: no menu entry, option,
// key or message. Only the self-tests' own folder and the tests name the
// runner; a call anywhere else would put the checks (which change a live
// world) in a player's hands.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/SourceTree.h"
#include "support/TempFolder.h"

namespace selftest_callers_test {

// The runner's entry points, split so that this file names neither whole.
const std::vector<std::string> kRunnerNames = {std::string("runSelf") + "Tests", std::string("runAll") + "Tests"};

bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Every place where a runner name stands as a word of its own.
std::vector<std::string> runnerNamesIn(const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& name : kRunnerNames) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      const bool startsWord = at == 0 || !isWordCharacter(text[at - 1]);
      const std::size_t end = at + name.size();
      const bool endsWord = end == text.size() || !isWordCharacter(text[end]);
      if (startsWord && endsWord) found.push_back(name);
    }
  }
  return found;
}

// "file: name" for each mention outside tests/ and game/selftest, in the
// project's source folders (build folders and hidden ones skipped).
std::vector<std::string> runnerMentionsOutside(const std::filesystem::path& root) {
  std::vector<std::string> shown;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    const std::string top = entry.path().filename().string();
    if (!entry.is_directory() || top == "tests" || top.rfind("build", 0) == 0 || top.rfind('.', 0) == 0) continue;
    for (const std::filesystem::path& file : testsupport::sourceFilesUnder(entry.path())) {
      const std::string relative = file.lexically_relative(root).generic_string();
      if (relative.rfind("game/selftest/", 0) == 0) continue;
      for (const std::string& name : runnerNamesIn(testsupport::readSourceText(file))) {
        shown.push_back(relative + ": " + name);
      }
    }
  }
  return shown;
}

TEST(SelfTestRunnerCallers, TheScanFindsACallOutsideTheSelfTestsOnly) {
  const testsupport::TempFolder root("selftest-callers");
  for (const char* folder : {"game/selftest", "game/app", "tests/selftest", "build/game"}) {
    std::filesystem::create_directories(root / folder);
  }
  const std::string call = "void f() { grelk::" + kRunnerNames[0] + "(); }\n";
  std::ofstream(root / "game/selftest/SelfTestRunner.cpp") << call;
  std::ofstream(root / "tests/selftest/runner_test.cpp") << call;
  std::ofstream(root / "build/game/copy.cpp") << call;
  std::ofstream(root / "game/app/Menu.cpp") << call << "void g() { " << kRunnerNames[0] << "Later(); }\n";
  EXPECT_EQ(runnerMentionsOutside(root.path()), std::vector<std::string>{"game/app/Menu.cpp: " + kRunnerNames[0]});
}

TEST(SelfTestRunnerCallers, NothingInTheGameNamesTheRunner) {
  const std::vector<std::string> mentions = runnerMentionsOutside(testsupport::sourceRoot());
  std::string shown;
  for (const std::string& mention : mentions) shown += "  " + mention + "\n";
  EXPECT_TRUE(mentions.empty()) << "the self-tests are started by a developer's or CI's program, never by the game:\n"
                                << shown;
}

}  // namespace selftest_callers_test
