#pragma once
// The well-behaved client of the LAN campaign: it joins before the attack,
// reports a moving position every 200 ms and checks everything the host
// tells it: its id and "All chunks sendt." arrive, every position list
// (177) carries its own last reports (nobody else moved it or made it
// leave) and only finite positions within range, every name it hears is
// short and printable, position lists keep coming, and the host never
// closes its connection.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace campaign {

struct WatcherFigures {
  std::uint64_t positionsSent = 0;
  std::uint64_t listsHeard = 0;
  double longestSilenceSeconds = 0.0;  // between two position lists
  double slowestEchoSeconds = 0.0;     // a report until a list carries it
  std::vector<std::string> faults;
};

// Joins at 127.0.0.1:port, then serves until stop is set. Returns its
// figures; faults is empty when the host served it well throughout.
WatcherFigures runWatcher(std::uint16_t port, const std::atomic<bool>& stop, std::atomic<bool>& joined);

}  // namespace campaign
