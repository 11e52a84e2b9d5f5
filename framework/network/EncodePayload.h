#pragma once
// The one way a sender turns a message into payload bytes: a payload that
// would not fit in a frame (over kMaxPayloadSize bytes) is refused with an
// "[error] " line instead of overrunning the frame writer.
#include "framework/data/Coder.h"
#include "framework/network/NetworkMessage_base.h"

namespace framework::network {

// out becomes a coder of kMaxPayloadSize bytes holding the payload before its
// position. False (with the log line) when the payload does not fit.
bool encodePayload(const NetworkMessage_base& message, Coder& out);

}  // namespace framework::network
