/*
 * Builds the frame around an encoded payload: makeFrame checks the id and size, sums header and
 * payload, then writes the bytes low half first.
 */
#include "framework/network/FrameFormat.h"

#include "framework/data/Buffer.h"
#include "framework/platform/Logging.h"

namespace framework::network {

std::uint16_t frameHeaderSum(std::uint16_t id, std::uint16_t length) {
  // The operands are added as int, so the cast is what wraps the sum to 16 bits.
  return static_cast<std::uint16_t>(kFrameStart + id + length);
}

std::uint16_t frameChecksum(std::uint16_t id, const std::uint8_t* payload, std::size_t payloadLength) {
  std::uint16_t sum = frameHeaderSum(id, static_cast<std::uint16_t>(payloadLength + kFrameOverhead));
  // For id 174 and the single payload byte 5 the length is 9 and the sum 2 + 174 + 9 + 5 = 190.
  for (std::size_t i = 0; i < payloadLength; ++i) sum = static_cast<std::uint16_t>(sum + payload[i]);
  return sum;
}

std::shared_ptr<data::Buffer> makeFrame(std::uint16_t id, const std::uint8_t* payload, std::size_t payloadLength) {
  if (id >= kFrameIdLimit) {
    GRELK_ERROR("Refused to frame message id " << id << ": ids go from 0 to " << (kFrameIdLimit - 1));
    return nullptr;
  }
  // Must precede the checksum and header, which narrow the length to 16 bits.
  if (payloadLength > kMaximumPayloadLength) {
    GRELK_ERROR("Refused to frame message " << id << ": its payload of " << payloadLength
                                            << " bytes is over the limit of " << kMaximumPayloadLength);
    return nullptr;
  }
  const std::size_t length = payloadLength + kFrameOverhead;
  auto frame = std::make_shared<data::Buffer>(length);
  std::uint8_t* out = frame->data();
  const std::uint16_t checksum = frameChecksum(id, payload, payloadLength);
  out[0] = kFrameStart;
  out[1] = static_cast<std::uint8_t>(id & 0xFF);
  out[2] = static_cast<std::uint8_t>(id >> 8);
  out[3] = static_cast<std::uint8_t>(length & 0xFF);
  out[4] = static_cast<std::uint8_t>(length >> 8);
  for (std::size_t i = 0; i < payloadLength; ++i) out[kFrameHeaderLength + i] = payload[i];
  // Counted from the end: an empty payload gives length 8, so the checksum sits at 5 and 6, right
  // behind the header.
  out[length - 3] = static_cast<std::uint8_t>(checksum & 0xFF);
  out[length - 2] = static_cast<std::uint8_t>(checksum >> 8);
  out[length - 1] = kFrameEnd;
  return frame;
}

}  // namespace framework::network
