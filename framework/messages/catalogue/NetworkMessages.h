#pragma once
// What the game asks of its network side: open the running game to the
// local network (183), listen for LAN games (184).
#include "framework/messages/Message.h"

namespace framework::messages {

using OpenToLanMessage = Message<183, kWorldMessage>;
using ListenForLanGamesMessage = Message<184, kWorldMessage>;

}  // namespace framework::messages
