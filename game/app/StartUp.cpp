#include "game/app/StartUp.h"

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "framework/Gamestate.h"
#include "framework/Globals.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/platform/Logging.h"
#include "framework/Processing.h"
#include "framework/SendLog.h"
#include "framework/data/FileWrite.h"
#include "framework/messages/Message.h"
#include "framework/platform/CrashQuestion.h"
#include "framework/platform/FpTraps.h"
#include "game/app/CommandLine.h"
#include "game/app/GameData.h"
#include "game/app/Settings.h"
#include "game/app/Version.h"
#include "game/app/World.h"
#include "game/graphics/DisplayLoss.h"
#include "game/graphics/Graphics.h"

namespace grelk {

namespace {

using ExitMessage = framework::messages::ExitRequestedMessage;

// How often the waiting main thread looks for a held-back signal.
constexpr std::chrono::milliseconds kSignalPoll{100};

const char* signalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

// Why the game window could not be opened, for the terminal.
std::string whyNoWindow() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    return "there is no display to open it on (DISPLAY is not set); start it on a desktop, or under Xvfb "
           "with scripts/run";
  }
  return std::string("the display ") + display + " could not be opened, or gives no OpenGL";
}

// The command-line ends that come before anything starts: the options
// shown ("--help"), a refused command line, and the dedicated server, which
// this game does not have. Each is said on the terminal and in the log;
// nothing is read or written but the log. Empty: the game starts.
std::optional<int> endBeforeTheGame(const CommandLineResult& parsed, const CommandLineOptions& commandLine) {
  if (!parsed.accepted) {
    GRELK_ERROR("Command line refused: " << parsed.error);
    std::cerr << "tarvok: " << parsed.error << "\n";
    writeCommandLineUsage(std::cerr);
    return kCommandLineRefusedStatus;
  }
  if (commandLine.help) {
    writeCommandLineUsage(std::cout);
    std::cout.flush();
    return 0;
  }
  if (commandLine.dedicated) {
    GRELK_WARN("A dedicated server was asked for; this game has none, so nothing was started");
    std::cerr << "tarvok: --dedicated: this game has no dedicated server, so nothing was started\n";
    return kNothingToRunStatus;
  }
  return std::nullopt;
}

// The World from creation to destruction. The exit request is what ends
// the wait: the menu's Exit, a closed window, or a signal turned into the
// same message. False when the game window could not be opened.
bool runGame(const std::shared_ptr<Options>& options, const WorldParts& parts, ExitSignals& signals) {
  Gamestate::createInstance();
  auto world = std::make_shared<World>(options, parts);
  Gamestate::get().setWorld(world);
  world->runInit();
  world->runStart();
  const std::shared_ptr<Graphics> graphics = world->getGraphics();
  const bool windowOpened = !graphics || graphics->hasWindow();
  if (const std::shared_ptr<framework::Processing> processing = world->getMessageService()) {
    options->registerHandlers(processing->getDispatcher());
  }

  signals.waitForExit(world->getExitFuture(), [&world](int signal) {
    GRELK_INFO(signalName(signal) << " received: leaving the game");
    if (const std::shared_ptr<framework::Processing> processing = world->getMessageService()) {
      processing->send(ExitMessage());
    }
    // Whoever else listens to message 220, the game ends.
    world->requestExit();
  });

  world->runStop();
  world->runDestroy();
  return windowOpened;
}

// Stops and joins every worker, deletes the game state and writes the exit
// line, whatever happened before.
void shutDown() {
  const bool hadGameState = Gamestate::exists();
  bool exitedWritten = false;
  try {
    Gamestate::shutdown();  // writes the exit line after the last join
    exitedWritten = hadGameState;
  } catch (const std::exception& e) {
    GRELK_ERROR(e.what());
  }
  if (!exitedWritten) GRELK_INFO(kExitedLine);
}

// Saves cut off by a kill leave their temporary files beside the run's own
// files (and beside the target of a linked "settings.cfg"); the worlds'
// folders are cleaned when a world starts.
void removeLeftoverTemporariesOfTheRun() {
  framework::data::removeLeftoverTemporaries(".");
  const std::filesystem::path settings = framework::data::followLinks(kSettingsFile);
  if (settings.has_parent_path()) framework::data::removeLeftoverTemporaries(settings.parent_path().string());
}

framework::UploadSettings uploadSettingsOf(const Options& options) {
  framework::UploadSettings settings;
  settings.endpoint = options.getUploadEndpoint();
  return settings;
}

}  // namespace

void logStartLines(const std::string& version) {
  GRELK_INFO(kStartingLine);
  GRELK_INFO(" Version: " << version);
  GRELK_INFO(" Built: " << kBuildDate);
}

irr::video::E_DRIVER_TYPE videoDriverFromEnvironment(irr::video::E_DRIVER_TYPE fallback) {
  const char* value = std::getenv(kVideoDriverVariable);
  if (!value || !*value) return fallback;
  const std::string name(value);
  if (name == "null") return irr::video::EDT_NULL;
  if (name == "opengl") return irr::video::EDT_OPENGL;
  GRELK_WARN(kVideoDriverVariable << "=" << name << " is not a driver (null or opengl); opening the window");
  return fallback;
}

int runProgram(int argc, const char* const* argv, ProgramParts parts) {
  // Before any thread exists, so that every thread inherits the mask.
  ExitSignals signals;
  framework::platform::enableFpTrapsIfRequested();
  const std::string version = getVersionString();
  framework::setVersionText(version);
  framework::initLogging();
  logStartLines(version);
  removeLeftoverTemporariesOfTheRun();

  CommandLineOptions commandLine;
  const CommandLineResult parsed = parseCommandLine(argumentsOf(argc, argv), commandLine);
  if (const std::optional<int> status = endBeforeTheGame(parsed, commandLine)) {
    GRELK_INFO(kExitedLine);
    return *status;
  }

  // The game state, born below, makes its game-data record from
  // "gamedata.dat" beside the program.
  Gamestate::setGameDataFactory([] { return std::make_shared<GameData>(); });
  auto options = std::make_shared<Options>();
  options->setCommandLine(commandLine);
  framework::useHttpSendLog(uploadSettingsOf(*options));
  Gamestate& state = Gamestate::get();
  state.setOptions(options);
  if (const std::shared_ptr<GameData> gameData = state.getGameData()) gameData->load();

  if (parts.loadTexts) parts.loadTexts(options->getLanguageChosen());
  if (parts.registerItems) parts.registerItems();

  parts.world.driverType = videoDriverFromEnvironment(parts.world.driverType);
  bool windowOpened = true;
  try {
    windowOpened = runGame(options, parts.world, signals);
  } catch (const std::exception& e) {
    GRELK_ERROR(e.what());
  }
  shutDown();
  // The last handle: the options save "settings.cfg" once more as they go.
  options.reset();
  if (displayWasLost()) framework::platform::exitAtOnce(0);
  if (!windowOpened) {
    // Nobody could play: said where whoever started it looks.
    std::cerr << "tarvok: the game window could not be opened: " << whyNoWindow() << "\n";
    return kNoWindowStatus;
  }
  return 0;
}

// ---------------------------------------------------------------- signals

ExitSignals::ExitSignals() {
  sigemptyset(&m_Set);
  sigaddset(&m_Set, SIGINT);
  sigaddset(&m_Set, SIGTERM);
  sigaddset(&m_Set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &m_Set, &m_OldMask);
  // A write to a connection whose other end went away (the X server, a LAN
  // peer, the statistics host) must fail with EPIPE, which the display-loss
  // watch and the network code handle, instead of killing the game unsaved.
  std::signal(SIGPIPE, SIG_IGN);
}

ExitSignals::~ExitSignals() {
  // Signals that came after the wait ended are taken back here, so that
  // restoring the mask does not deliver them.
  const timespec zero{0, 0};
  while (sigtimedwait(&m_Set, nullptr, &zero) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &m_OldMask, nullptr);
}

void ExitSignals::waitForExit(const std::shared_future<void>& exit, const std::function<void(int)>& onSignal) {
  const timespec zero{0, 0};
  while (exit.wait_for(kSignalPoll) != std::future_status::ready) {
    const int signal = sigtimedwait(&m_Set, nullptr, &zero);
    if (signal > 0 && onSignal) onSignal(signal);
  }
}

}  // namespace grelk
