/*
 * Lays out the two result lists as report texts and writes them to the log, one info entry each.
 */
#include "game/selftest/SelfTestReport.h"

#include "framework/platform/Logging.h"
#include "game/selftest/SelfTestResults.h"

namespace grelk {

std::vector<std::string> testReportLines(const std::vector<std::string>& good, const std::vector<std::string>& bad) {
  std::vector<std::string> lines;
  lines.push_back("Good stuff\n");
  for (const std::string& line : good) lines.push_back(line);
  lines.push_back("\n\nBad stuff\n");
  for (const std::string& line : bad) lines.push_back(line);
  // Two good lines and one bad line give six texts: two headings, three results and this summary.
  lines.push_back("\nGood stuff: " + std::to_string(good.size()) + " Bad stuff: " +
                  std::to_string(bad.size()) + "\n");
  return lines;
}

std::string formatTestReport() {
  for (const std::string& line : testReportLines(goodResults(), badResults())) {
    GRELK_INFO(line);
  }
  return std::string();
}

}  // namespace grelk
