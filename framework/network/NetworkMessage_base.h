#pragma once
// The network side of a message: a message type that may travel between
// games derives, after its message header, from NetworkMessage<itself>. It
// writes its payload into a Coder and names the type id that goes on the
// wire (its message id). Framing, checksums and sockets are the network
// layer's business; a payload never carries its own length.
#include <cstdint>

namespace framework {
class Coder;
}

namespace framework::network {

class NetworkMessage_base {
 public:
  virtual ~NetworkMessage_base() = default;
  // Appends the payload at the coder's position and moves past it.
  virtual void encode(Coder& coder) const = 0;
  // The message id that the frame carries.
  virtual int getTypeId() const = 0;

 protected:
  NetworkMessage_base() = default;
  NetworkMessage_base(const NetworkMessage_base&) = default;
  NetworkMessage_base& operator=(const NetworkMessage_base&) = default;
};

// Implements getTypeId from the message type's compile-time id; encode stays
// with the message type itself.
template <class M>
class NetworkMessage : public NetworkMessage_base {
 public:
  int getTypeId() const override { return M::id; }

 protected:
  NetworkMessage() = default;
  NetworkMessage(const NetworkMessage&) = default;
  NetworkMessage& operator=(const NetworkMessage&) = default;
};

}  // namespace framework::network
