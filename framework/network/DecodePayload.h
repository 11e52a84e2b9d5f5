#pragma once
// The one way a receiver turns a packet payload into a message. A payload is
// judged by the length its frame declared, not by the buffer it sits in
// (receivers pad the buffer with the frame's trailing bytes): a payload
// shorter than its type needs, or one that claims more bytes than the coder
// holds, is refused with an "[error] " line and reads nothing outside its
// own bytes. Values are not checked here; range and finiteness belong to the
// network world that acts on them.
#include <cstdint>
#include <exception>
#include <optional>

#include "framework/data/Coder.h"
#include "framework/platform/Logging.h"

namespace framework::network {

// M has a decoding constructor M(Coder&) and a static kMinimumPayloadSize.
// On success the coder has moved past the declared payload.
template <class M>
std::optional<M> decodePayload(Coder& coder, std::uint32_t payloadLength) {
  if (payloadLength > coder.remaining()) {
    GRELK_ERROR("Refused network message " << M::id << ": frame declares " << payloadLength
                                           << " payload bytes, only " << coder.remaining()
                                           << " received");
    return std::nullopt;
  }
  if (payloadLength < M::kMinimumPayloadSize) {
    GRELK_ERROR("Refused network message " << M::id << ": payload of " << payloadLength
                                           << " bytes, needs " << M::kMinimumPayloadSize);
    return std::nullopt;
  }
  Coder payload;
  coder.getCoder(payload, payloadLength);
  try {
    return M(payload);
  } catch (const std::exception& error) {
    GRELK_ERROR("Refused network message " << M::id << ": " << error.what());
    return std::nullopt;
  }
}

}  // namespace framework::network
