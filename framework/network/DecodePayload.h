#pragma once
// The one way a receiver turns a packet payload into a message. A payload is
// judged by the length its frame declared, not by the buffer it sits in
// (receivers pad the buffer with the frame's trailing bytes): a payload
// shorter than its type needs, one that claims more bytes than the coder
// holds, one its type cannot read (a count or length running past its end,
// a value outside the limits of PayloadLimits.h) and one with bytes left
// over after its message is refused with an "[error] " line, reads nothing
// outside its own bytes and leaves the coder where it was.
#include <cstdint>
#include <exception>
#include <optional>
#include <sstream>
#include <string>

#include "framework/data/Coder.h"
#include "framework/platform/Logging.h"

namespace framework::network {

// M has a decoding constructor M(Coder&) and a static kMinimumPayloadSize.
// On success the coder has moved past the declared payload; on refusal it
// has not moved. With a refusal text given, a refusal is written there
// instead of the log (for a receiver that limits how often it logs).
template <class M>
std::optional<M> decodePayload(Coder& coder, std::uint32_t payloadLength, std::string* refusal = nullptr) {
  std::ostringstream why;
  std::optional<M> message;
  if (payloadLength > coder.remaining()) {
    why << "frame declares " << payloadLength << " payload bytes, only " << coder.remaining() << " received";
  } else if (payloadLength < M::kMinimumPayloadSize) {
    why << "payload of " << payloadLength << " bytes, needs " << M::kMinimumPayloadSize;
  } else {
    Coder payload;
    Coder ahead = coder;
    ahead.getCoder(payload, payloadLength);
    try {
      message.emplace(payload);
      if (payload.remaining() != 0) {
        why << payload.remaining() << " of its " << payloadLength << " payload bytes left over";
        message.reset();
      }
    } catch (const std::exception& error) {
      why << error.what();
      message.reset();
    }
  }
  if (message) {
    coder.skip(payloadLength);
    return message;
  }
  const std::string text = "Refused network message " + std::to_string(M::id) + ": " + why.str();
  if (refusal) {
    *refusal = text;
  } else {
    GRELK_ERROR(text);
  }
  return std::nullopt;
}

}  // namespace framework::network
