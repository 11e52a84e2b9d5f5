#pragma once
// The frame that carries one network message over a TCP byte stream:
//
//   offset 0      1 byte   start 0x02
//   offset 1      u16      message id (0 to 245)
//   offset 3      u16      frame length L = payload length + 8 (8 to 8191)
//   offset 5      L - 8    payload (the message's own encoding)
//   offset L - 3  u16      checksum
//   offset L - 1  1 byte   end 0x03
//
// Numbers are little-endian. The checksum is the 16-bit wrapping sum of the
// start byte's value 2, the id, the length and every payload byte taken as
// 0 to 255; the checksum field and the end byte are not summed. It only
// catches a stream that lost its place, not a peer that lies.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace framework::data {
class Buffer;
}

namespace framework::network {

constexpr std::uint8_t kFrameStart = 0x02;
constexpr std::uint8_t kFrameEnd = 0x03;
// Start, id and length before the payload; checksum and end after it.
constexpr std::uint16_t kFrameHeaderLength = 5;
constexpr std::uint16_t kFrameOverhead = 8;
constexpr std::uint16_t kMinimumFrameLength = kFrameOverhead;
constexpr std::uint16_t kMaximumFrameLength = 8191;
constexpr std::uint16_t kMaximumPayloadLength = kMaximumFrameLength - kFrameOverhead;  // 8183
// Ids name a message dispatcher slot: 0 to 245.
constexpr std::uint16_t kFrameIdLimit = 246;
// The frame writer's scratch area for one message's encoding.
constexpr std::uint32_t kFrameScratchLength = 8192;

// The running sum a reader keeps: the start byte, id and length.
std::uint16_t frameHeaderSum(std::uint16_t id, std::uint16_t length);
// The checksum of a whole frame with this id and payload.
std::uint16_t frameChecksum(std::uint16_t id, const std::uint8_t* payload, std::size_t payloadLength);

// One frame around the payload; null, with an "[error] " line, when the id
// is outside 0 to 245 or the payload is longer than 8183 bytes (it would not
// fit the 16-bit length a reader accepts).
std::shared_ptr<data::Buffer> makeFrame(std::uint16_t id, const std::uint8_t* payload, std::size_t payloadLength);

}  // namespace framework::network
