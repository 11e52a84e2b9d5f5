// The game's built-in self-tests run once in a started game, as a
// developer's program would run them: a headless World with the game's own
// players and missions, its Processing, Bullet world, chunk helper and
// (silent) sound engine, the runner on the test's thread while the World's
// workers run the game. Every check must be good; the report stays in the
// run folder for a reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRunTestSupport.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/app/WorldScenarioLinks.h"
#include "game/selftest/SelfTestResults.h"
#include "game/selftest/SelfTestRunner.h"

namespace selftest_live_test {

// Bad lines a check writes by its own design in this world, each with why.
// None: every check of the list passes.
const std::set<std::string> kExpectedBad = {};

// The lines a good run records: one per collision check (eleven) and one
// per scenario.
constexpr std::size_t kLinesOfAGoodRun = 35;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SelfTestLiveRun : public worldtest::GameRunFixture {};

TEST_F(SelfTestLiveRun, EveryCheckIsGoodInAStartedGame) {
#if defined(__SANITIZE_THREAD__)
  // Held back from the ThreadSanitizer build while a fault is open: there,
  // beside other builds, "testPlayerSaving" found the player unmoved by its
  // upward push for 49 s (alone it passed). The push lands while the body
  // still waits out of the simulation for its start chunks after the island
  // trips; the game's workers stall for up to a minute then, so the chunks
  // come too late (once in four runs, four at a time). The normal and the
  // AddressSanitizer builds run it.
  GTEST_SKIP() << "held back under ThreadSanitizer: the player saving check fails under load (open fault)";
#endif
  // The game's own start, players, missions and loading region: a smaller
  // region (as other game tests use) would drop the island's chunks, and the
  // buddies with them, while the player is teleported high above.
  start = std::make_shared<grelk::GameStart>();
  start->installInto(parts);
  startWorld();
  bus()->send(grelk::NewGameMessage("Selvtest"));
  ASSERT_TRUE(waitForStarts(1));

  const std::string reportPath = std::string(TARVOK_RUN_FOLDER) + "/selftest_report.txt";
  ASSERT_TRUE(grelk::runSelfTests(std::make_shared<grelk::WorldScenarioLinks>(world), reportPath));

  const std::vector<std::string> good = grelk::goodResults();
  const std::vector<std::string> bad = grelk::badResults();
  std::string unexpected;
  for (const std::string& line : bad) {
    if (!kExpectedBad.count(line)) unexpected += "\n  " + line;
  }
  EXPECT_TRUE(unexpected.empty()) << "bad lines in the report (" << reportPath << "):" << unexpected;
  EXPECT_EQ(good.size() + bad.size(), kLinesOfAGoodRun) << "every check records its line once";
  const std::string report = readFile(reportPath);
  const std::string counts =
      "[info ] \nGood stuff: " + std::to_string(good.size()) + " Bad stuff: " + std::to_string(bad.size()) + "\n";
  EXPECT_NE(report.find(counts), std::string::npos) << report;
  EXPECT_EQ(report.substr(report.size() - std::min<std::size_t>(report.size(), 15)), "[info ] Ferdig\n");
}

}  // namespace selftest_live_test
