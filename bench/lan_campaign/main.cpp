// The LAN campaign's program: "host" runs the game's host world on
// 127.0.0.1 without a window; "peers" attacks it with hostile peers while a
// well-behaved client watches. scripts/lan-campaign runs both and judges.
//
//   lan_campaign host [--port N] [--log FILE]
//   lan_campaign peers --port N [--peers 50] [--seconds 60]
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "CampaignHost.h"
#include "framework/platform/Logging.h"
#include "HostilePeers.h"
#include "Watcher.h"

namespace {

// Starts after the mode word and takes the first match. A name with no value after it is ignored,
// and a value that is not a number reads as 0.
int option(int argc, char** argv, const char* name, int fallback) {
  for (int i = 2; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
  }
  return fallback;
}

// Lets the watcher join first, runs the peers for the given time, then stops them before the
// watcher, so that it observes the whole attack.
int runPeers(std::uint16_t port, int peers, int seconds) {
  std::atomic<bool> stopWatcher{false};
  std::atomic<bool> watcherJoined{false};
  campaign::WatcherFigures watched;
  // The thread writes watched by reference; it may be read only after watcher.join().
  std::thread watcher([&] { watched = campaign::runWatcher(port, stopWatcher, watcherJoined); });
  // Longer than the five seconds the watcher itself allows for the host's answer.
  const auto joinBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!watcherJoined.load() && std::chrono::steady_clock::now() < joinBy) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  std::atomic<bool> stopPeers{false};
  campaign::PeerFigures figures;
  std::vector<std::thread> threads;
  // Without a joined watcher no peer starts and the run time is not waited out.
  if (watcherJoined.load()) {
    for (int index = 0; index < peers; ++index) {
      // Deals the kinds out in turn: 50 peers make seven each of the first two kinds and six of
      // the others.
      const auto kind = static_cast<campaign::PeerKind>(index % campaign::kPeerKinds);
      // kind and index change with each turn, so they are copied; the rest outlives the threads,
      // which are joined below.
      threads.emplace_back([&, kind, index] { campaign::runPeer(kind, index, port, stopPeers, figures); });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
  }
  stopPeers.store(true);
  for (std::thread& thread : threads) thread.join();
  stopWatcher.store(true);
  watcher.join();

  std::cout << "peers " << peers << " seconds " << seconds << " connections " << figures.connections.load()
            << " frames-sent " << figures.framesSent.load() << " hostile-frames " << figures.hostileFramesSent.load()
            << " bytes-sent " << figures.bytesSent.load() << " cut-by-host " << figures.cutByHost.load()
            << " refused-connects " << figures.refusedConnects.load() << "\n";
  std::cout << "watcher positions-sent " << watched.positionsSent << " lists-heard " << watched.listsHeard
            << " longest-silence " << watched.longestSilenceSeconds << " slowest-echo "
            << watched.slowestEchoSeconds << "\n";
  for (const std::string& fault : watched.faults) std::cout << "fault: " << fault << "\n";
  std::cout.flush();
  // Only the watcher's faults decide the exit code; the peers' figures are just printed.
  return watched.faults.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "host") {
    campaign::HostSettings settings;
    settings.port = option(argc, argv, "--port", 0);
    for (int i = 2; i + 1 < argc; ++i) {
      // Logging is set up before the host starts.
      if (std::strcmp(argv[i], "--log") == 0) framework::initLogging(argv[i + 1]);
    }
    return campaign::runHost(settings);
  }
  if (mode == "peers") {
    const int port = option(argc, argv, "--port", 0);
    // Checked before the cast to 16 bits, which would turn 70000 into 4464. A missing --port gives
    // 0 and ends here too.
    if (port <= 0 || port > 65535) {
      std::cerr << "peers needs --port\n";
      return 2;
    }
    return runPeers(static_cast<std::uint16_t>(port), option(argc, argv, "--peers", 50),
                    option(argc, argv, "--seconds", 60));
  }
  std::cerr << "usage: lan_campaign host [--port N] | peers --port N [--peers 50] [--seconds 60]\n";
  return 2;
}
