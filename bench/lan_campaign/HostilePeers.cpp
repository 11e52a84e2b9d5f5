#include "HostilePeers.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "Wire.h"

namespace campaign {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The ids of the LAN game's messages, and a few beside them.
constexpr std::uint16_t kJoin = 171, kLeave = 172, kText = 173, kClientId = 174, kClientList = 175,
                        kChunk = 176, kPositions = 177, kAllChunks = 178, kCrater = 179, kPosition = 136;

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// One connection's misbehaviour; returns when the host ended it, the
// campaign ends, or the peer wants a fresh connection.
class Peer {
 public:
  Peer(PeerKind kind, int index, const std::atomic<bool>& stop, PeerFigures& figures)
      : m_Kind(kind), m_Index(index), m_Stop(stop), m_Figures(figures), m_Random(0x5eed + index) {}

  // False when the host ended the connection.
  bool play(PeerSocket& socket) {
    m_Socket = &socket;
    switch (m_Kind) {
      case PeerKind::RandomFrames: return randomFrames();
      case PeerKind::LyingPayloads: return lyingPayloads();
      case PeerKind::HugeCounts: return hugeCounts();
      case PeerKind::BadPositions: return badPositions();
      case PeerKind::EndlessJoins: return endlessJoins();
      case PeerKind::ConnectReset:
        socket.reset();
        pause(2);  // thousands a second still, without starving the other peers of the host's slots
        return true;
      case PeerKind::SlowSender: return slowSender();
      case PeerKind::NeverReads: return neverReads();
    }
    return true;
  }

 private:
  int random(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_Random); }
  Bytes randomBytes(std::size_t count) {
    Bytes bytes(count);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random(0, 255));
    return bytes;
  }

  // Sends and, unless this peer never reads, drops what the host sent.
  bool send(const Bytes& bytes, bool hostile) {
    const Io io = m_Socket->write(bytes);
    if (io == Io::Done) {
      m_Figures.framesSent.fetch_add(1);
      if (hostile) m_Figures.hostileFramesSent.fetch_add(1);
      m_Figures.bytesSent.fetch_add(bytes.size());
    }
    if (io == Io::EndedByHost || io == Io::Failed) return false;
    if (m_Kind == PeerKind::NeverReads) return true;
    const Io drained = m_Socket->drain();
    return drained != Io::EndedByHost && drained != Io::Failed;
  }
  bool hostile(const Bytes& bytes) { return send(bytes, true); }
  bool polite(const Bytes& bytes) { return send(bytes, false); }

  std::string name() { return std::string(nameOf(m_Kind)) + std::to_string(m_Index); }
  bool join() { return polite(frame(kJoin, identityPayload(0, name()))); }

  bool randomFrames() {
    while (!m_Stop.load()) {
      bool alive = true;
      switch (random(0, 3)) {
        case 0: alive = hostile(randomBytes(random(1, 4096))); break;
        case 1: {
          Bytes bytes = randomBytes(random(1, 600));
          bytes[0] = 0x02;  // looks like the start of a frame
          alive = hostile(bytes);
          break;
        }
        case 2: alive = hostile(frame(static_cast<std::uint16_t>(random(0, 245)), randomBytes(random(0, 400)))); break;
        default:
          alive = hostile(frame(static_cast<std::uint16_t>(random(0, 245)), randomBytes(random(0, 100)), true));
          break;
      }
      if (!alive) return false;
      pause(5);
    }
    return true;
  }

  bool lyingPayloads() {
    if (!join()) return false;
    while (!m_Stop.load()) {
      Bytes payload;
      std::uint16_t id = kJoin;
      switch (random(0, 7)) {
        case 0: payload = identityPayload(0, name()); payload.resize(random(0, 7)); break;  // short
        case 1: id = kLeave; payload = identityPayload(0, "x"); payload.resize(6); break;
        case 2:  // the name's length says more than the payload holds
          putU32(payload, 0);
          putU32(payload, static_cast<std::uint32_t>(random(5, 8000)));
          payload.push_back('a');
          break;
        case 3: payload = identityPayload(0, name()); payload.push_back(0); break;  // a byte too many
        case 4: id = kPosition; payload = positionPayload(1, 2, 3); payload.resize(random(0, 39)); break;
        case 5: id = kPosition; payload = positionPayload(1, 2, 3); payload.push_back(7); break;
        case 6:  // messages only the host sends
          id = static_cast<std::uint16_t>(std::vector<int>{kClientId, kClientList, kChunk, kPositions, kAllChunks,
                                                           kText, kCrater}[random(0, 6)]);
          payload = randomBytes(random(0, 64));
          break;
        default: id = kJoin; putU32(payload, 0); putU32(payload, 0xfffffff0u); break;  // negative length
      }
      if (!hostile(frame(id, payload))) return false;
      pause(3);
    }
    return true;
  }

  bool hugeCounts() {
    while (!m_Stop.load()) {
      Bytes payload;
      std::uint16_t id = kJoin;
      bool lyingLength = false;
      switch (random(0, 6)) {
        case 0: putU32(payload, 0); putU32(payload, 0x7fffffffu); break;
        case 1: putU32(payload, 0); putU32(payload, 0xffffffffu); break;
        case 2: id = kClientList; putU32(payload, 0x7fffffffu); payload.resize(40); break;
        case 3: id = kPositions; putU32(payload, 0x40000000u); payload.resize(200); break;
        case 4: payload = identityPayload(0, std::string(8000, 'n')); break;  // a name far too long
        case 5: lyingLength = true; break;
        default: id = kPositions; putU32(payload, 5000); payload.resize(8100); break;
      }
      Bytes bytes;
      if (lyingLength) {
        // A header that claims the largest frame, then far fewer bytes.
        bytes = frameWithLength(kJoin, static_cast<std::uint16_t>(random(8191, 65535)), randomBytes(20));
      } else {
        bytes = frame(id, payload);
      }
      if (!hostile(bytes)) return false;
      pause(5);
    }
    return true;
  }

  bool badPositions() {
    if (!join()) return false;
    const double bad[] = {kNaN, kInf, -kInf, 1e300, -2e5, 100001.0, std::numeric_limits<double>::denorm_min()};
    while (!m_Stop.load()) {
      const int pick = random(0, 9);
      if (pick < 6) {
        Bytes payload = positionPayload(random(-50, 50), random(0, 60), random(-50, 50));
        const double value = bad[random(0, 5)];
        // One coordinate (or the time, or w) broken.
        const int field = random(0, 4);
        for (int byte = 0; byte < 8; ++byte) payload[field * 8 + byte] = 0;
        Bytes broken;
        putDouble(broken, value);
        std::copy(broken.begin(), broken.end(), payload.begin() + field * 8);
        // A broken time factor or w is not a position out of range: the host may take it.
        if (!(field == 0 || field == 4 ? polite(frame(kPosition, payload)) : hostile(frame(kPosition, payload)))) {
          return false;
        }
      } else if (pick < 8) {
        if (!polite(frame(kPosition, positionPayload(random(-50, 50), random(0, 60), random(-50, 50))))) return false;
      } else if (pick == 8) {
        // Another player's leave, and a join under another's id and name.
        if (!hostile(frame(kJoin, identityPayload(random(1, 20), "Watcher")))) return false;
      } else {
        // A leave naming another player ends this peer's own stay only.
        if (!polite(frame(kLeave, identityPayload(random(1, 20), "Watcher")))) return false;
        return m_Socket->drain() != Io::EndedByHost;
      }
      pause(10);
    }
    return true;
  }

  bool endlessJoins() {
    if (!join()) return false;
    for (int round = 1; round < 20 && !m_Stop.load(); ++round) {
      // A second join on one connection, under names the host may not pass on either.
      const std::string odd = round % 3 == 0   ? std::string("\x1b[31mred\x07\n", 11) + name()
                              : round % 3 == 1 ? name() + std::string(40, 'z')
                                               : name();
      if (!hostile(frame(kJoin, identityPayload(0, odd)))) return false;
      pause(2);
    }
    return true;  // a fresh connection joins again
  }

  bool slowSender() {
    const Bytes join = frame(kJoin, identityPayload(0, name()));
    for (const std::uint8_t byte : join) {
      for (int tenth = 0; tenth < 10; ++tenth) {
        if (m_Stop.load()) return true;
        pause(100);
      }
      const Io io = m_Socket->write(Bytes{byte});
      if (io == Io::EndedByHost || io == Io::Failed) return false;
      m_Figures.bytesSent.fetch_add(1);
    }
    m_Figures.framesSent.fetch_add(1);
    while (!m_Stop.load()) {
      if (m_Socket->drain() == Io::EndedByHost) return false;
      pause(100);
    }
    return true;
  }

  bool neverReads() {
    m_Socket->setReceiveBuffer(1024);
    if (!join()) return false;
    while (!m_Stop.load()) {
      if (!polite(frame(kPosition, positionPayload(random(-50, 50), 10, random(-50, 50))))) return false;
      pause(2);
    }
    return true;
  }

  const PeerKind m_Kind;
  const int m_Index;
  const std::atomic<bool>& m_Stop;
  PeerFigures& m_Figures;
  std::mt19937 m_Random;
  PeerSocket* m_Socket = nullptr;
};

}  // namespace

const char* nameOf(PeerKind kind) {
  switch (kind) {
    case PeerKind::RandomFrames: return "random";
    case PeerKind::LyingPayloads: return "lying";
    case PeerKind::HugeCounts: return "huge";
    case PeerKind::BadPositions: return "positions";
    case PeerKind::EndlessJoins: return "joins";
    case PeerKind::ConnectReset: return "reset";
    case PeerKind::SlowSender: return "slow";
    case PeerKind::NeverReads: return "deaf";
  }
  return "peer";
}

void runPeer(PeerKind kind, int index, std::uint16_t port, const std::atomic<bool>& stop, PeerFigures& figures) {
  Peer peer(kind, index, stop, figures);
  while (!stop.load()) {
    PeerSocket socket;
    if (!socket.connect(port)) {
      figures.refusedConnects.fetch_add(1);
      pause(20);
      continue;
    }
    figures.connections.fetch_add(1);
    if (!peer.play(socket)) {
      figures.cutByHost.fetch_add(1);
      pause(10);  // the host is full or cut this one: do not spin
    }
  }
}

}  // namespace campaign
