#pragma once
// The hostile peers of the LAN campaign. Each runs on a thread of its own
// with a plain socket on 127.0.0.1 and one way of misbehaving, connecting
// again whenever the host cuts it, until the campaign ends.
#include <atomic>
#include <cstdint>
#include <string>

namespace campaign {

enum class PeerKind {
  RandomFrames,    // random bytes, and well-formed frames of random ids and payloads
  LyingPayloads,   // real ids with short, long or self-contradicting payloads
  HugeCounts,      // counts and lengths near 2^31, 2^32 and the frame limit
  BadPositions,    // joins, then positions not finite or far out; claims others' ids
  EndlessJoins,    // joins again and again, on one connection and on new ones
  ConnectReset,    // connects and resets at once
  SlowSender,      // a join one byte a second
  NeverReads,      // joins, reports, never reads what the host sends
};
constexpr int kPeerKinds = 8;

const char* nameOf(PeerKind kind);

// What all peers did, summed (any thread).
struct PeerFigures {
  std::atomic<std::uint64_t> connections{0};
  std::atomic<std::uint64_t> framesSent{0};
  // Frames the host should refuse: broken frames, payloads that do not
  // decode or carry values out of range, messages a peer may not send.
  std::atomic<std::uint64_t> hostileFramesSent{0};
  std::atomic<std::uint64_t> bytesSent{0};
  // Connections the host ended (a close, a reset, a refused connect).
  std::atomic<std::uint64_t> cutByHost{0};
  std::atomic<std::uint64_t> refusedConnects{0};
};

void runPeer(PeerKind kind, int index, std::uint16_t port, const std::atomic<bool>& stop, PeerFigures& figures);

}  // namespace campaign
