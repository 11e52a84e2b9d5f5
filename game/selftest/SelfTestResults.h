#pragma once
// The two result lists of the built-in self-tests: one line per passed
// check in the good list, one per failed check in the bad list, in the order
// the checks ran. A run empties them first; they keep their lines after it,
// for a reader (or a test) to look at.
//
// Threads: the checks append from the runner's thread; the lists sit behind
// a lock, so a reader on another thread gets whole copies.
#include <string>
#include <vector>

namespace grelk {

void addGoodResult(const std::string& line);
void addBadResult(const std::string& line);
// Empties both lists.
void clearTestResults();

// Copies of the lists as they stand.
std::vector<std::string> goodResults();
std::vector<std::string> badResults();

}  // namespace grelk
