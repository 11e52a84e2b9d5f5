#pragma once
// What the network worlds need of the transport: a peer is a number the
// transport gives each connection, and the worlds send to it or close it.
// The transport frames and writes each message on its own socket worker
// (one writer per connection); these calls only queue.
#include <cstdint>

namespace framework::network {
class NetworkMessage_base;
}

namespace grelk {

using PeerId = std::uint64_t;

class PeerLinks {
 public:
  virtual ~PeerLinks() = default;
  virtual void send(PeerId peer, const framework::network::NetworkMessage_base& message) = 0;
  // Ends the connection; its end comes back as the peer's closing.
  virtual void close(PeerId peer) = 0;
};

}  // namespace grelk
