#pragma once
// The self-tests' report: the good lines, the bad lines and their counts, as
// info lines of the log. The texts are the game's own: "Good stuff\n" with
// its line break, "\n\nBad stuff\n", "\nGood stuff: 11 Bad stuff: 0\n".
#include <string>
#include <vector>

namespace grelk {

// The report's texts, one per log line (the logger adds the level prefix).
std::vector<std::string> testReportLines(const std::vector<std::string>& good, const std::vector<std::string>& bad);

// Logs the report of the lists as they stand and returns an empty text
// (which the runner logs as a line of its own).
std::string formatTestReport();

}  // namespace grelk
