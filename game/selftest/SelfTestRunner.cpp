#include "game/selftest/SelfTestRunner.h"

#include "framework/data/FileWrite.h"
#include "framework/platform/Logging.h"
#include "game/selftest/CollisionSelfTests.h"
#include "game/selftest/SelfTestReport.h"
#include "game/selftest/SelfTestResults.h"

namespace grelk {

const char* const kSelfTestReportFile = "selftest_report.txt";

namespace {

// "Kjører tester" in the log's single-byte code page.
const std::string kStartText = "Kj\xF8rer tester";

// What the log holds of an info text after the time prefix: the level
// prefix, the text without its closing line breaks, one line end.
std::string asFileLine(const std::string& text) {
  std::string::size_type end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  return "[info ] " + text.substr(0, end) + "\n";
}

}  // namespace

std::vector<std::string> selfTestRunLines(const std::vector<std::string>& good, const std::vector<std::string>& bad) {
  std::vector<std::string> lines = {kStartText};
  for (const std::string& line : testReportLines(good, bad)) lines.push_back(line);
  lines.push_back("");
  lines.push_back("Ferdig");
  return lines;
}

void runAllTests() {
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
}

bool runSelfTests(const std::string& reportPath) {
  GRELK_INFO(kStartText);
  clearTestResults();
  runAllTests();
  GRELK_INFO(formatTestReport());
  GRELK_INFO("Ferdig");

  std::string file;
  for (const std::string& line : selfTestRunLines(goodResults(), badResults())) file += asFileLine(line);
  return framework::data::writeFileAtomically(reportPath, file.data(), file.size());
}

}  // namespace grelk
