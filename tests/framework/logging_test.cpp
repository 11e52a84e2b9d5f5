/*
 * Checks the form of the log lines, the level threshold and the game clock. Logger, level and
 * clock are shared by the whole process, so the tests close the file, remove their listener, lower
 * the level and reset the clock again. Log lines are observed in two ways: read back from the
 * file, and caught by a listener as they are logged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>
#include <fstream>
#include <regex>

#include "framework/Clock.h"
#include "framework/platform/Logging.h"
#include "tests/support/TempFolder.h"

namespace {

// Binary mode keeps line ends as they were written. A file that cannot be opened gives an empty
// string, which then fails the caller's comparison.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Logging, LinesAreTimeLevelTextAndAppendAcrossOpens) {
  // A folder of its own: another run of the tests may share the run folder.
  const testsupport::TempFolder folder("logging-test");
  const std::string path = folder / "logging_test.log";
  framework::initLogging(path);
  GRELK_ERROR("first " << 42);
  framework::logger().closeFile();
  framework::initLogging(path);  // a second run appends
  GRELK_INFO("second");
  framework::logger().closeFile();

  const std::string text = readAll(path);
  // The whole text has to match, so a second open that emptied the file would fail for want of the
  // first line.
  std::regex lines(R"(^\d\d:\d\d:\d\d \[error\] first 42\n\d\d:\d\d:\d\d \[info \] second\n$)");
  EXPECT_TRUE(std::regex_match(text, lines)) << text;
}

// A text that ends in its own line break still makes exactly one line.
TEST(Logging, TrailingLineBreaksOfATextAddNoEmptyLine) {
  const struct {
    const char* text;
    const char* logged;
  } cases[] = {
      {"plain", "plain"},
      {"unix\n", "unix"},
      {"windows\r\n", "windows"},
      {"twice\n\n", "twice"},
      {"inner\nbreak", "inner\nbreak"},
  };
  const testsupport::TempFolder folder("logging-test");
  const std::string path = folder / "logging_breaks_test.log";
  framework::initLogging(path);
  std::vector<std::string> seen;
  const int id = framework::logger().addListener([&](const std::string& l) { seen.push_back(l); });
  for (const auto& c : cases) GRELK_INFO(c.text);
  // Removed before the vector it writes to goes out of scope.
  framework::logger().removeListener(id);
  framework::logger().closeFile();

  ASSERT_EQ(seen.size(), std::size(cases));
  std::string expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string tail = std::string("[info ] ") + cases[i].logged;
    // Only the end is compared, because each line starts with the time. The listener gets the text
    // without a final line break; the file has one.
    EXPECT_EQ(seen[i].substr(seen[i].size() - tail.size()), tail) << cases[i].text;
    expected += tail + "\n";
  }
  // The file without its time prefixes: one line per call, no empty ones.
  const std::string text = std::regex_replace(readAll(path), std::regex(R"(\d\d:\d\d:\d\d )"), "");
  EXPECT_EQ(text, expected);
}

TEST(Logging, ThresholdSkipsLowerLevels) {
  std::vector<std::string> seen;
  int id = framework::logger().addListener([&](const std::string& l) { seen.push_back(l); });
  framework::logLevel() = framework::LogWarn;
  GRELK_INFO("hidden");
  GRELK_WARN("shown");
  // Lowered before the ASSERT below, which leaves the test at once when it fails and would keep
  // later info lines hidden.
  framework::logLevel() = 0;
  framework::logger().removeListener(id);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("[warn ] shown"), std::string::npos);
}

// The sine is 0, 1 and -1 at these three times. The low point lies 0.5 below the middle value 0.7,
// so the peak would be 1.2 and is cut to 1.0.
TEST(Clock, DayFactorFollowsTheSineAndIsCapped) {
  const double pi = std::acos(-1.0);
  EXPECT_DOUBLE_EQ(framework::dayFactorAt(0.0), 0.7);
  EXPECT_DOUBLE_EQ(framework::dayFactorAt(500 * pi), 1.0);
  EXPECT_NEAR(framework::dayFactorAt(1500 * pi), 0.2, 1e-12);
}

TEST(Clock, SetElapsedTimeContinuesTheGameTime) {
  framework::setElapsedTime(12.5);
  // The clock runs on between the two calls; the tolerance of 1e-3 kiloseconds allows one second
  // for that.
  EXPECT_NEAR(framework::getElapsedKiloseconds(), 12.5, 1e-3);
  framework::resetClock();
  EXPECT_LT(framework::getElapsedSeconds(), 1.0);
}

// The value is the current time, so only its shape can be checked.
TEST(Clock, TimeToStringUsesTheSimpleForm) {
  const std::string text = framework::timeToString(std::time(nullptr));
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-[A-Z][a-z]{2}-\d\d \d\d:\d\d:\d\d)")))
      << text;
}

}  // namespace
