// The game's built-in self-tests: the collision-rule checks against the real
// collision rules, every OK and FEIL line as the game writes it, and the
// runner's report in the log and in its file, byte for byte.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/platform/Logging.h"
#include "game/entities/SceneType.h"
#include "game/physics/CollisionRules.h"
#include "game/selftest/CollisionSelfTests.h"
#include "game/selftest/SelfTestReport.h"
#include "game/selftest/SelfTestResults.h"
#include "game/selftest/SelfTestRunner.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace selftest_test {

using grelk::CollisionCheck;
using grelk::evaluateCollisionCheck;

// The lines a run of the real rules records, in run order.
const std::vector<std::string> kGoodRun = {
    "testGrid OK",         "testWaterObject OK",  "testPlayer OK",     "testGrelk OK",
    "testWeapon OK",       "testConstruction OK", "testHeavyObject OK", "testRobotMoving OK",
    "testCorn OK",         "testWeaponBlueEye OK", "testWeaponBlueEye OK"};

// Without a live world, each scenario says so, in run order, and the
// collision checks still run between them.
const std::vector<std::string> kNoWorldBad = {
    "testBuddies FEIL: no live world",
    "testBombsToKrasj FEIL: no live world",
    "testExplodeAtIsland4AndBack FEIL: no live world",
    "testDeleteActivateDeactivateWeapons FEIL: no live world",
    "testDeleteOnlyActivateWeapons FEIL: no live world",
    "testDeleteBombGathers FEIL: no live world",
    "testPositionToIsland3AndBack FEIL: no live world",
    "testPositionToIsland4AndBack FEIL: no live world",
    "testPositionToIsland7AndBack FEIL: no live world",
    "testPositionToIsland8AndBack FEIL: no live world",
    "testPositionToIsland9AndBack FEIL: no live world",
    "testPositionToIsland10AndBack FEIL: no live world",
    "testPositionToIsland11AndBack FEIL: no live world",
    "testEnemyDiesFallingDown FEIL: no live world",
    "testEnemyDiesWithDamage FEIL: no live world",
    "testPlayerBirdDiesWithDamage FEIL: no live world",
    "testPlayerBirdDiesFallingDown FEIL: no live world",
    "testProtectionAroundPlayer FEIL: no live world",
    "testPlayerSaving FEIL: no live world",
    "testDigAtIsland3AndBack FEIL: no live world",
    "testDigAtIsland5AndBack FEIL: no live world",
    "testDigAtIsland6AndBack FEIL: no live world",
    "testDigAtIsland7AndBack FEIL: no live world",
    "testPositionToIsland8AndDig FEIL: no live world"};

// Reads in binary mode, so newlines and single high bytes such as \xF8 reach the comparison
// unchanged. A file that cannot be opened gives an empty string, so a missing file shows up as a
// failed comparison in the caller.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Looks a check up by its function name. An unknown name records a failure but does not end the
// test, so the caller's loop goes on to its other rows. The fallback is static because a reference
// to it is returned.
const CollisionCheck& check(const std::string& function) {
  const CollisionCheck* found = grelk::findCollisionCheck(function);
  EXPECT_NE(found, nullptr) << function;
  static const CollisionCheck none{};
  return found ? *found : none;
}

// A table that holds for the listed pairs only, in either direction.
struct PairRule {
  // The collision rule is handed over as the address of a plain static function, which can carry
  // no data of its own, so the pairs live in a function-local static. They outlast a test: whoever
  // fills the list has to replace or clear it.
  static std::vector<std::pair<int, int>>& pairs() {
    static std::vector<std::pair<int, int>> list;
    return list;
  }
  static bool collide(const int& a, const int& b) {
    for (const auto& p : pairs())
      if ((p.first == a && p.second == b) || (p.first == b && p.second == a)) return true;
    return false;
  }
};
bool always(const int&, const int&) { return true; }
bool never(const int&, const int&) { return false; }

// Runs the checks twice over: one by one against the game's rules, then through the runner's whole
// list, where their OK lines must come out in run order.
TEST(CollisionSelfTests, EveryCheckPassesUnderTheGamesCollisionRules) {
  ASSERT_EQ(grelk::collisionChecks().size(), 11u);
  for (const CollisionCheck& c : grelk::collisionChecks()) {
    const grelk::CollisionCheckResult result = evaluateCollisionCheck(c, &grelk::canCollideEitherWay);
    EXPECT_TRUE(result.passed) << c.function << ": " << result.line;
    EXPECT_EQ(result.line, c.okLine);
  }
  grelk::clearTestResults();
  // runAllTests adds to the lists and does not clear them: the line put in here must still stand
  // first, ahead of the run's own bad lines. runSelfTests differs, as its report test below shows.
  grelk::addBadResult("left from before");
  grelk::runAllTests();
  std::vector<std::string> bad = {"left from before"};
  bad.insert(bad.end(), kNoWorldBad.begin(), kNoWorldBad.end());
  EXPECT_EQ(grelk::badResults(), bad) << "a check failed";
  // After clearing, the lists hold one run and nothing else, so both can be compared whole: 11
  // good lines and 24 bad ones.
  grelk::clearTestResults();
  grelk::runAllTests();
  EXPECT_EQ(grelk::goodResults(), kGoodRun);
  EXPECT_EQ(grelk::badResults(), kNoWorldBad);
}

// Every line of every check, as the game writes it: a table that collides
// everything fails each check that has forbidden partners; one that
// collides nothing fails each check that needs a partner.
TEST(CollisionSelfTests, EveryFailureLineIsTheGamesOwnText) {
  struct Case {
    std::string function;
    std::string underAlways;
    std::string underNever;
  };
  // Seven checks, from testPlayer to testCorn, share these two endings. The other four have texts
  // of their own, so their rows spell them out.
  const std::string shouldnt = " FEIL: colliding with smth it shouldn't";
  const std::string should = " FEIL: is NOT colliding with smth it should";
  // testBombBlue is the one row that passes when everything collides and fails when nothing does,
  // as it only needs a partner. Its lines carry the name testWeaponBlueEye, which is why
  // "testWeaponBlueEye OK" stands twice in kGoodRun. The first column is the lookup name and need
  // not match the name in the line.
  const std::vector<Case> cases = {
      {"testGrid", "testGrid FEIL: GRID colliding with smth", "testGrid OK"},
      {"testWeaponBlueEye", "testWeaponBlueEye FEIL: WEAPON_BLUE_EYE colliding with smth", "testWeaponBlueEye OK"},
      {"testBombBlue", "testWeaponBlueEye OK", "testWeaponBlueEye FEIL: BOMB_BLUE is not colliding with smth"},
      {"testWaterObject", "testWaterObject FEIL: GRID colliding with smth", "testWaterObject OK"},
      {"testPlayer", "testPlayer" + shouldnt, "testPlayer" + should},
      {"testGrelk", "testGrelk" + shouldnt, "testGrelk" + should},
      {"testWeapon", "testWeapon" + shouldnt, "testWeapon" + should},
      {"testConstruction", "testConstruction" + shouldnt, "testConstruction" + should},
      {"testHeavyObject", "testHeavyObject" + shouldnt, "testHeavyObject" + should},
      {"testRobotMoving", "testRobotMoving" + shouldnt, "testRobotMoving" + should},
      {"testCorn", "testCorn" + shouldnt, "testCorn" + should},
  };
  // A check added to the game without a row here stops the test at this point, instead of leaving
  // its lines untested.
  ASSERT_EQ(cases.size(), grelk::collisionChecks().size());
  for (const Case& c : cases) {
    EXPECT_EQ(evaluateCollisionCheck(check(c.function), &always).line, c.underAlways) << c.function;
    EXPECT_EQ(evaluateCollisionCheck(check(c.function), &never).line, c.underNever) << c.function;
  }
}

// Each row is a whole rule table: pairs it does not list do not collide. The rows show that a
// forbidden partner decides first (GRID fails testPlayer although PLAYER with PLAYER is listed)
// and that testPlayer is content with one partner, either TOOL_ITEM or PLAYER. For
// testRobotMoving, WATER and CORN are not enough without BOMB_BLUE, while BOMB_BLUE alone is.
TEST(CollisionSelfTests, ChangedRulesFailTheChecksThatPinThemDown) {
  using namespace grelk;
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pairs;
    std::string function;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"the grid collides with the player", {{GRID, PLAYER}}, "testGrid", "testGrid FEIL: GRID colliding with smth"},
      {"the same, seen by the player (its required partners are not asked)", {{GRID, PLAYER}, {PLAYER, PLAYER}},
       "testPlayer", "testPlayer FEIL: colliding with smth it shouldn't"},
      {"a player that collides with weapons only", {{PLAYER, TOOL_ITEM}}, "testPlayer", "testPlayer OK"},
      {"a player that collides only with itself", {{PLAYER, PLAYER}}, "testPlayer", "testPlayer OK"},
      {"the moving robot misses the blue bomb", {{ROBOT_MOVING, WATER}, {ROBOT_MOVING, CORN}}, "testRobotMoving",
       "testRobotMoving FEIL: is NOT colliding with smth it should"},
      {"the moving robot hits the blue bomb, asked the other way round", {{BOMB_BLUE, ROBOT_MOVING}},
       "testRobotMoving", "testRobotMoving OK"},
      {"two grelks collide", {{ROBOT_HEAD, ROBOT_HEAD}, {ROBOT_HEAD, PLAYER}}, "testGrelk",
       "testGrelk FEIL: colliding with smth it shouldn't"},
      {"water collides with water", {{WATER, WATER}}, "testWaterObject", "testWaterObject FEIL: GRID colliding with smth"},
      {"corn meets the moving robot", {{CORN, ROBOT_MOVING}, {CORN, GRID}}, "testCorn",
       "testCorn FEIL: colliding with smth it shouldn't"},
  };
  for (const Case& c : cases) {
    // Assigning replaces the whole list, so no pair from the row before can influence this one.
    PairRule::pairs() = c.pairs;
    EXPECT_EQ(evaluateCollisionCheck(check(c.function), &PairRule::collide).line, c.line) << c.what;
  }
  PairRule::pairs().clear();
}

// The log file's bytes after each line's time prefix ("hh:mm:ss "), or a
// note of where the prefix was missing.
std::string withoutTimePrefixes(const std::string& log, const std::vector<std::string>& expectedLines) {
  std::string out;
  std::size_t at = 0;
  for (const std::string& line : expectedLines) {
    const std::string prefix = log.substr(at, 9);
    // The size is tested first, because at the end of the log substr gives fewer than nine
    // characters and the indexes after it would not exist.
    const bool isTime = prefix.size() == 9 && std::isdigit(static_cast<unsigned char>(prefix[0])) && prefix[2] == ':' &&
                        prefix[5] == ':' && prefix[8] == ' ';
    if (!isTime) return out + "<no time prefix at byte " + std::to_string(at) + ">";
    at += 9;
    // The length comes from the expected line and not from a search for the next newline, since
    // one log entry can hold several: "[info ] \n\nBad stuff\n" has three newlines but a single
    // time prefix. The bytes copied are the log's own, so a difference stays visible to the
    // caller.
    out += log.substr(at, line.size());
    at += line.size();
  }
  // Whatever follows the last expected line is kept, so surplus log output also makes the
  // comparison fail.
  return out + log.substr(at);
}

// Points the process-wide logger at a file in the test's own folder and puts the earlier log file
// back afterwards. The folder is a member, so it still exists when TearDown closes the log inside
// it.
class SelfTestRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path has to be read before openFile, which replaces it.
    previousLog = framework::logger().filePath();
    ASSERT_TRUE(framework::logger().openFile(folder / "grelk.log"));
  }
  void TearDown() override {
    framework::logger().closeFile();
    if (!previousLog.empty()) framework::logger().openFile(previousLog);
  }

  testsupport::TempFolder folder{"selftest"};
  std::string previousLog;
};

TEST_F(SelfTestRun, TheReportReachesTheLogAndItsFileByteForByte) {
  // Left in on purpose: runSelfTests must drop it, which the last check of this test confirms.
  grelk::addBadResult("from an earlier run");
  ASSERT_TRUE(grelk::runSelfTests(folder / "report.txt"));
  // The expected report, one element per log entry, because withoutTimePrefixes steps over one
  // time prefix per element. The report file has the same bytes without the prefixes, so both are
  // compared with the same text.
  std::vector<std::string> lines = {"[info ] Kj\xF8rer tester\n", "[info ] Good stuff\n"};
  for (const std::string& good : kGoodRun) lines.push_back("[info ] " + good + "\n");
  lines.push_back("[info ] \n\nBad stuff\n");
  for (const std::string& bad : kNoWorldBad) lines.push_back("[info ] " + bad + "\n");
  lines.push_back("[info ] \nGood stuff: 11 Bad stuff: 24\n");
  lines.push_back("[info ] \n");
  lines.push_back("[info ] Ferdig\n");
  std::string expected;
  for (const std::string& line : lines) expected += line;

  EXPECT_EQ(readFile(folder / "report.txt"), expected);
  EXPECT_EQ(withoutTimePrefixes(readFile(folder / "grelk.log"), lines), expected);
  // K, j, \xF8, r, e, r make six bytes; in UTF-8 the o-slash would take two and the size would be
  // 7.
  EXPECT_EQ(std::string("Kj\xF8rer").size(), 6u) << "the o-slash is one byte";
  EXPECT_EQ(grelk::goodResults(), kGoodRun);
  EXPECT_EQ(grelk::badResults(), kNoWorldBad) << "a run starts from empty lists";
}

TEST_F(SelfTestRun, TheReportOfEmptyListsAndOfBadLines) {
  EXPECT_EQ(grelk::testReportLines({}, {}),
            (std::vector<std::string>{"Good stuff\n", "\n\nBad stuff\n", "\nGood stuff: 0 Bad stuff: 0\n"}));
  // The run's lines are the report's lines with a title in front, each result under its heading,
  // and an empty line and "Ferdig" at the end. Some elements end in a newline and others do not,
  // yet each entry is written with one at its end: "Good stuff\n" and "a" become "[info ] Good
  // stuff\n" and "[info ] a\n".
  EXPECT_EQ(grelk::selfTestRunLines({"a"}, {"b FEIL", "c FEIL"}),
            (std::vector<std::string>{"Kj\xF8rer tester", "Good stuff\n", "a", "\n\nBad stuff\n", "b FEIL", "c FEIL",
                                      "\nGood stuff: 1 Bad stuff: 2\n", "", "Ferdig"}));
  // The result lists are shared by the whole process, so lines from earlier tests have to go
  // before the empty report can be checked.
  grelk::clearTestResults();
  testsupport::LogCapture capture;
  // The report goes to the log, and the returned string is empty.
  EXPECT_EQ(grelk::formatTestReport(), "");
  const std::vector<std::string> logged = capture.lines();
  ASSERT_EQ(logged.size(), 3u);
  // substr(9) cuts off the time prefix "hh:mm:ss ".
  EXPECT_EQ(logged[0].substr(9), "[info ] Good stuff");
  EXPECT_EQ(logged[1].substr(9), "[info ] \n\nBad stuff");
  EXPECT_EQ(logged[2].substr(9), "[info ] \nGood stuff: 0 Bad stuff: 0");
}

TEST_F(SelfTestRun, AboveInfoTheLogStaysQuietAndTheListsAndFileStillFill) {
  const unsigned level = framework::logLevel();
  framework::logLevel() = framework::LogWarn;
  testsupport::LogCapture capture;
  // The result is kept and checked later, so that the process-wide log level is back before the
  // first expectation runs.
  const bool written = grelk::runSelfTests(folder / "report.txt");
  framework::logLevel() = level;
  EXPECT_TRUE(written);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(grelk::goodResults(), kGoodRun);
  // "Ferdig" is the last line of a report, so finding it shows that the file was written to its
  // end although the log took nothing.
  EXPECT_NE(readFile(folder / "report.txt").find("Ferdig"), std::string::npos);
}

TEST_F(SelfTestRun, AReportFileThatCannotBeWrittenIsAFailureWithTheLogComplete) {
  testsupport::LogCapture capture;
  // The subfolder "missing" is not created, so the file cannot be opened. The checks still run and
  // the log still gets its closing line; the failure shows in the return value and in one error
  // line.
  EXPECT_FALSE(grelk::runSelfTests(folder / "missing/report.txt"));
  EXPECT_EQ(capture.count("[error] "), 1u);
  EXPECT_EQ(capture.count("[info ] Ferdig"), 1u);
  EXPECT_EQ(grelk::goodResults(), kGoodRun);
}

}  // namespace selftest_test
