// A client of the LAN game on the command line: the game's own joining side
// (NetworkWorldClient over a real Processing, no window) with a stand-in
// player that walks (LanWalk.h) one step every 200 ms, so that its avatar
// moves in the host's world. It joins a game opened by "OpenLAN".
//
//   tarvok_lan_client --port N [--host 127.0.0.1] [--log FILE] [--join-seconds 30]
//
// Once the host has said "All chunks sendt." (the client's log has "The LAN
// host says: All chunks sendt.") it prints "joined as <name> with id <id>"
// and walks until its standard input ends or it is asked to stop (SIGINT,
// SIGTERM); then it leaves the game and ends. Standard input ending also
// means a program that started it and died takes it along.
//
// Exit codes: 0 joined and left; 1 not joined within the join time; 2 a bad
// command line; 3 the host ended the game.
//
// Threads: this one reads standard input and moves the player; the client's
// workers ("TcpClientWorker", "NetworkWorldClientOnReadWorker",
// "NetworkWorldClient") send the reports and handle what the host says.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/platform/Logging.h"
#include "game/network/Avatars.h"
#include "game/network/NetworkWorldClient.h"
#include "tools/lan_client/LanWalk.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStepEvery = std::chrono::milliseconds(200);

volatile std::sig_atomic_t g_StopAsked = 0;
void askToStop(int) { g_StopAsked = 1; }

struct Settings {
  std::string host = "127.0.0.1";
  std::string port;
  std::string log = "lan_client.log";
  int joinSeconds = 30;
};

bool wholeNumberIn(const std::string& text, long low, long high, long& value) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::strtol(text.c_str(), nullptr, 10);
  return value >= low && value <= high;
}

// False, with a line on standard error, when the command line is wrong.
bool readSettings(int argc, char** argv, Settings& settings) {
  std::map<std::string, std::string> given;
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (name != "--host" && name != "--port" && name != "--log" && name != "--join-seconds") {
      std::cerr << "unknown option " << name << "\n";
      return false;
    }
    if (i + 1 >= argc) {
      std::cerr << name << " needs a value\n";
      return false;
    }
    given[name] = argv[i + 1];
  }
  long value = 0;
  if (!wholeNumberIn(given["--port"], 1, 65535, value)) {
    std::cerr << "--port needs a port from 1 to 65535\n";
    return false;
  }
  settings.port = std::to_string(value);
  if (given.count("--join-seconds")) {
    if (!wholeNumberIn(given["--join-seconds"], 1, 3600, value)) {
      std::cerr << "--join-seconds needs a number of seconds from 1 to 3600\n";
      return false;
    }
    settings.joinSeconds = static_cast<int>(value);
  }
  if (given.count("--host")) settings.host = given["--host"];
  if (given.count("--log")) settings.log = given["--log"];
  return true;
}

// Waits at most until `until` for standard input; true when it has ended
// (or a stop was asked for). What arrives on it is read and dropped.
bool inputEnded(Clock::time_point until) {
  for (;;) {
    if (g_StopAsked) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(left));
    if (ready < 0) continue;  // a signal: looked at above
    if (ready == 0) return false;
    char bytes[256];
    if (::read(STDIN_FILENO, bytes, sizeof bytes) <= 0) return true;
  }
}

int play(const Settings& settings) {
  std::shared_ptr<framework::Processing> processing = framework::Processing::create();
  processing->init();
  processing->start();
  auto player = std::make_shared<framework::Entity>(lanclient::walkPosition(0), processing);
  player->init();
  // Other players are not shown: there is no window.
  auto client = std::make_shared<grelk::NetworkWorldClient>(processing, grelk::AvatarMaker());
  client->setPlayer(player);
  client->connect(settings.host, settings.port);

  const Clock::time_point joinBy = Clock::now() + std::chrono::seconds(settings.joinSeconds);
  bool stopped = false;
  while (!client->hasAllChunks() && !stopped && Clock::now() < joinBy) {
    stopped = inputEnded(Clock::now() + std::chrono::milliseconds(20));
  }
  int result = 0;
  if (!client->hasAllChunks()) {
    std::cout << "failed: not joined at " << settings.host << ":" << settings.port
              << (stopped ? " before being stopped" : " in time") << std::endl;
    result = 1;
  } else {
    std::cout << "joined as " << client->getName() << " with id " << client->getOwnId() << std::endl;
    std::uint64_t step = 0;
    Clock::time_point nextStep = Clock::now() + kStepEvery;
    while (!inputEnded(nextStep)) {
      if (!client->isConnected()) {
        std::cout << "the host ended the game" << std::endl;
        result = 3;
        break;
      }
      grelk::moveAvatar(*player, lanclient::walkPosition(++step));
      nextStep += kStepEvery;
    }
  }
  client->close();
  client.reset();
  player->shutdown();
  processing->stop();
  processing->destroy();
  framework::Processing::releaseCreated();
  if (result == 0) std::cout << "left" << std::endl;
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGINT, askToStop);
  std::signal(SIGTERM, askToStop);
  Settings settings;
  if (!readSettings(argc, argv, settings)) {
    std::cerr << "usage: tarvok_lan_client --port N [--host 127.0.0.1] [--log FILE] [--join-seconds 30]\n";
    return 2;
  }
  framework::initLogging(settings.log);
  return play(settings);
}
