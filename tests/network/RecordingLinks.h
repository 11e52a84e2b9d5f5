#pragma once
// Peer links for tests of the network worlds' records: every message a world
// sends is kept, encoded as it would go on the wire, with the peer it was
// for; closes are kept too.
#include <cstdint>
#include <vector>

#include "framework/data/Coder.h"
#include "framework/network/EncodePayload.h"
#include "framework/network/NetworkMessage_base.h"
#include "game/network/PeerLinks.h"

namespace nettest {

struct Sent {
  grelk::PeerId peer;
  int id;
  std::vector<std::uint8_t> payload;
};

class RecordingLinks : public grelk::PeerLinks {
 public:
  void send(grelk::PeerId peer, const framework::network::NetworkMessage_base& message) override {
    framework::Coder coder;
    if (!framework::network::encodePayload(message, coder)) return;
    const auto& bytes = coder.getData();
    sent.push_back({peer, message.getTypeId(), {bytes.begin(), bytes.begin() + coder.getPosition()}});
  }
  void close(grelk::PeerId peer) override { closed.push_back(peer); }

  // What went to one peer, in order.
  std::vector<Sent> to(grelk::PeerId peer) const {
    std::vector<Sent> mine;
    for (const Sent& s : sent) {
      if (s.peer == peer) mine.push_back(s);
    }
    return mine;
  }

  std::vector<Sent> sent;
  std::vector<grelk::PeerId> closed;
};

// A payload fed to a world as a packet would arrive: followed by the
// frame's eight trailing bytes.
template <class World>
void deliver(World& world, std::uint16_t id, const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> received = payload;
  received.insert(received.end(), 8, 0);
  framework::Coder coder(static_cast<std::uint32_t>(received.size()), received.data());
  world.onPacket(id, coder, static_cast<std::uint32_t>(payload.size()));
}

inline std::vector<std::uint8_t> payloadOf(const framework::network::NetworkMessage_base& message) {
  framework::Coder coder;
  framework::network::encodePayload(message, coder);
  const auto& bytes = coder.getData();
  return {bytes.begin(), bytes.begin() + coder.getPosition()};
}

}  // namespace nettest

namespace nettest {

template <class Host>
void deliverFrom(Host& host, grelk::PeerId peer, std::uint16_t id, const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> received = payload;
  received.insert(received.end(), 8, 0);
  framework::Coder coder(static_cast<std::uint32_t>(received.size()), received.data());
  host.onPacket(peer, id, coder, static_cast<std::uint32_t>(payload.size()));
}

}  // namespace nettest
