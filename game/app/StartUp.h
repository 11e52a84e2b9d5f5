#pragma once
// The whole life of the process, on the main thread:
//
//   start-up  exit signals held back; floating-point traps (when asked for);
//             version text; logging; "*****************************Starting ",
//             " Version: ...", " Built: Jun 19 2014"; the command line;
//             "settings.cfg"; the game state with the options and the game
//             data ("gamedata.dat"); the text tables and the item registry
//   before the game, right after the command line, nothing else starts and
//             "Exited" is logged at once for: "--help" (the options on
//             standard output, status 0); a refused command line (why and
//             the options on standard error, status 2); "--dedicated"/"-d"
//             (this game has no dedicated server: said, status 1)
//   the game  one World: init and start on its worker "World"; then the main
//             thread only waits for the exit request: message 220 (the menu's
//             Exit), a closed window, or SIGINT/SIGTERM/SIGHUP, which it turns
//             into message 220; then stop and destroy
//   shutdown  every listed worker stopped and joined, in order, then
//             "ProcessingWorker"; the game state deleted;
//             "***********************Exited"; the settings saved once more;
//             a game window that could not be opened is said on standard
//             error with the reason, status 1
//
// An exception on the main thread while the World is made, run or stopped
// is logged as one "[error] " line and the program still ends normally.
#include <csignal>
#include <cstdint>
#include <functional>
#include <future>
#include <string>

#include "game/app/WorldParts.h"

namespace grelk {

constexpr const char* kStartingLine = "*****************************Starting ";
constexpr const char* kExitedLine = "***********************Exited";
// Picks the window's driver: "null" runs the game without a window (tests,
// benchmarks, machines without OpenGL); unset or "opengl" opens the window.
constexpr const char* kVideoDriverVariable = "TARVOK_VIDEO_DRIVER";

// The program's exit statuses other than 0.
constexpr int kNoWindowStatus = 1;            // the game window could not be opened
constexpr int kNothingToRunStatus = 1;        // "--dedicated": no such server here
constexpr int kCommandLineRefusedStatus = 2;  // the usual status of a usage error

// What the entry point hands to start-up: the World's parts and the two
// start-up steps of subsystems that are built later. Empty parts are skipped.
struct ProgramParts {
  WorldParts world;
  // Fills the text tables and labels the windows in this language (1 or 2).
  std::function<void(std::int32_t language)> loadTexts;
  // Fills the item registry.
  std::function<void()> registerItems;
};

// Runs the program with argv[1..]; returns the process's exit status.
int runProgram(int argc, const char* const* argv, ProgramParts parts);

// The three start lines.
void logStartLines(const std::string& version);

// The driver that kVideoDriverVariable asks for; an unknown name is said in
// one "[warn ] " line and opens the window.
irr::video::E_DRIVER_TYPE videoDriverFromEnvironment(irr::video::E_DRIVER_TYPE fallback);

// Holds SIGINT, SIGTERM and SIGHUP back from every thread made after it, so
// that they arrive only where the main thread asks for them. Make it first,
// before any thread exists. The destructor takes back signals still pending
// and restores the old mask.
class ExitSignals {
 public:
  ExitSignals();
  ~ExitSignals();
  ExitSignals(const ExitSignals&) = delete;
  ExitSignals& operator=(const ExitSignals&) = delete;

  // Waits until exit is ready. A signal that arrives meanwhile is handed to
  // onSignal (with its number), which should lead to exit being fulfilled.
  void waitForExit(const std::shared_future<void>& exit, const std::function<void(int)>& onSignal);

 private:
  sigset_t m_Set;
  sigset_t m_OldMask;
};

}  // namespace grelk
