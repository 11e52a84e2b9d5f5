/*
 * Encodes a message into a fixed-size coder and turns that coder's overflow exception into a
 * logged false; other exceptions pass through to the caller.
 */
#include "framework/network/EncodePayload.h"

#include "framework/network/PayloadLimits.h"
#include "framework/platform/Logging.h"

namespace framework::network {

bool encodePayload(const NetworkMessage_base& message, Coder& out) {
  out = Coder(kMaxPayloadSize);
  try {
    message.encode(out);
    return true;
  } catch (const CoderRangeError&) {
    GRELK_ERROR("Refused to send network message " << message.getTypeId() << ": its payload is over "
                                                   << kMaxPayloadSize << " bytes");
    // Drops the partly written payload along with its buffer.
    out = Coder();
    return false;
  }
}

}  // namespace framework::network
