#pragma once
// The runner of the game's built-in self-tests. Nothing in the game calls
// it: no menu entry, option, key or message starts it (a structure test
// keeps it that way); a developer's or CI's program does.
//
// A run logs "Kjører tester" (its "ø" the single byte 0xF8, as the game's
// log texts are single-byte), empties the result lists, runs the checks,
// logs the report (SelfTestReport.h), a line holding only the level prefix
// and "Ferdig". The same lines, without the log's time prefix, go to the
// report file for a reader: written whole or not at all.
//
// For now the checks are the collision-rule ones; the scenario checks that
// need a live world are not part of the list yet.
//
// Threads: the caller's. The collision checks need no running world.
#include <string>
#include <vector>

namespace grelk {

// Where runSelfTests writes its report unless told otherwise (the working
// folder, beside the log).
extern const char* const kSelfTestReportFile;

// The runner's whole output as log texts (without the level prefix), in order.
std::vector<std::string> selfTestRunLines(const std::vector<std::string>& good, const std::vector<std::string>& bad);

// Runs every check in the fixed order.
void runAllTests();

// The run described above. False (with an "[error] " line) when the report
// file could not be written; the log and the lists have the report anyway.
bool runSelfTests(const std::string& reportPath = kSelfTestReportFile);

}  // namespace grelk
