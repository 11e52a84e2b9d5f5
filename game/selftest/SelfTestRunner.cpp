/*
 * Runs the built-in self-tests in a fixed order, logs their report and writes the same texts to a
 * file. The result lists are emptied first, filled by runAllTests, and then read once for the log
 * and once for the file. The overload that takes a world installs it before the run, since the
 * scenarios look it up through currentScenarioWorld.
 */
#include "game/selftest/SelfTestRunner.h"

#include "framework/data/FileWrite.h"
#include "framework/platform/Logging.h"
#include "game/selftest/CollisionSelfTests.h"
#include "game/selftest/InventorySelfTests.h"
#include "game/selftest/SelfTestReport.h"
#include "game/selftest/SelfTestResults.h"
#include "game/selftest/SurvivalSelfTests.h"
#include "game/selftest/WorldScenarioSelfTests.h"
#include "game/selftest/WorldStressSelfTests.h"

namespace grelk {

const char* const kSelfTestReportFile = "selftest_report.txt";

namespace {

// "Kjører tester" in the log's single-byte code page.
const std::string kStartText = "Kj\xF8rer tester";

// What the log holds of an info text after the time prefix: the level
// prefix, the text without its closing line breaks, one line end.
std::string asFileLine(const std::string& text) {
  // Only closing line breaks go: "\n\nBad stuff\n" keeps its two leading ones, and an empty text
  // becomes the bare prefix and a line end.
  std::string::size_type end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  return "[info ] " + text.substr(0, end) + "\n";
}

}  // namespace

std::vector<std::string> selfTestRunLines(const std::vector<std::string>& good, const std::vector<std::string>& bad) {
  std::vector<std::string> lines = {kStartText};
  for (const std::string& line : testReportLines(good, bad)) lines.push_back(line);
  // Stands for the empty text that formatTestReport returns and runSelfTests logs, so the file has
  // an entry there as the log does.
  lines.push_back("");
  lines.push_back("Ferdig");
  return lines;
}

void runAllTests() {
  testBuddies();
  testBombsToKrasj();
  testExplodeAtIsland4AndBack();
  testDeleteActivateDeactivateWeapons();
  testDeleteOnlyActivateWeapons();
  testDeleteBombGathers();
  testPositionToIsland3AndBack();
  testPositionToIsland4AndBack();
  testPositionToIsland7AndBack();
  testPositionToIsland8AndBack();
  testPositionToIsland9AndBack();
  testPositionToIsland10AndBack();
  testPositionToIsland11AndBack();
  testEnemyDiesFallingDown();
  testEnemyDiesWithDamage();
  testPlayerBirdDiesWithDamage();
  testPlayerBirdDiesFallingDown();
  testGrid();
  testWaterObject();
  testPlayer();
  testGrelk();
  testWeapon();
  testConstruction();
  testHeavyObject();
  testRobotMoving();
  testCorn();
  testWeaponBlueEye();
  testBombBlue();
  testProtectionAroundPlayer();
  testPlayerSaving();
  testDigAtIsland3AndBack();
  testDigAtIsland5AndBack();
  testDigAtIsland6AndBack();
  testDigAtIsland7AndBack();
  testPositionToIsland8AndDig();
}

bool runSelfTests(const std::string& reportPath) {
  GRELK_INFO(kStartText);
  clearTestResults();
  runAllTests();
  GRELK_INFO(formatTestReport());
  GRELK_INFO("Ferdig");

  std::string file;
  for (const std::string& line : selfTestRunLines(goodResults(), badResults())) file += asFileLine(line);
  // The result tells whether the file was written; failed checks do not change it and have to be
  // read from the bad list.
  return framework::data::writeFileAtomically(reportPath, file.data(), file.size());
}

bool runSelfTests(std::shared_ptr<ScenarioWorld> world, const std::string& reportPath) {
  // Has to live until the run is over: its destructor puts the previous world back, also when an
  // exception leaves the run.
  const ScopedScenarioWorld installed(std::move(world));
  return runSelfTests(reportPath);
}

}  // namespace grelk
