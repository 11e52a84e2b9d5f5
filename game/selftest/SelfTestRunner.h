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
// The scenario checks act on the live world the caller hands in
// (ScenarioWorld.h); run without one, each of them records that it had no
// world to run in, while the collision checks still run.
//
// Threads: the caller's, which must be neither the World's worker nor
// "ProcessingWorker": the scenarios sleep and poll while those workers run
// the world. The collision checks need no running world.
#include <memory>
#include <string>
#include <vector>

#include "game/selftest/ScenarioWorld.h"

namespace grelk {

// Where runSelfTests writes its report unless told otherwise (the working
// folder, beside the log).
extern const char* const kSelfTestReportFile;

// The runner's whole output as log texts (without the level prefix), in order.
std::vector<std::string> selfTestRunLines(const std::vector<std::string>& good, const std::vector<std::string>& bad);

// Runs every check in the fixed order: the inventory and stress scenarios,
// the deaths, the collision rules, the protection and the saving.
void runAllTests();

// The run described above. False (with an "[error] " line) when the report
// file could not be written; the log and the lists have the report anyway.
bool runSelfTests(const std::string& reportPath = kSelfTestReportFile);
// The same run with the world the scenarios act on installed for its length.
bool runSelfTests(std::shared_ptr<ScenarioWorld> world, const std::string& reportPath = kSelfTestReportFile);

}  // namespace grelk
