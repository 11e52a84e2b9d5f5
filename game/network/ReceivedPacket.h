#pragma once
// A packet as the frame reader delivers it: its buffer holds the payload,
// then the frame's eight trailing zero bytes. The payload's length is the
// buffer's less those eight; decoders judge the payload by that length.
#include <cstdint>

#include "framework/data/Coder.h"
#include "framework/data/Packet.h"

namespace grelk {

struct ReceivedPacket {
  static constexpr std::uint32_t kTrailingBytes = 8;

  explicit ReceivedPacket(const framework::data::Packet& packet) : coder(packet.getBuffer()) {
    payloadLength = coder.getSize() >= kTrailingBytes ? coder.getSize() - kTrailingBytes : 0;
  }

  framework::Coder coder;
  std::uint32_t payloadLength = 0;
};

}  // namespace grelk
