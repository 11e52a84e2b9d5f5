#pragma once
// Until the game can be played over the local network: the multiplayer
// window's requests, open the running game to the local network (183) and
// listen for games announced there (184), are answered with a log line
// saying that LAN play is not built. Nothing is opened: no socket, no
// thread, nothing sent. The LAN host's maker takes this place when it
// exists.
#include <memory>

#include "game/app/WorldParts.h"

namespace framework {
class Processing;
}

namespace grelk {

// On the Processing's bus, for the life of its dispatcher. The handlers hold
// nothing, so they are safe to run whenever the messages come.
void connectLanStandIn(framework::Processing& processing);

// Makes the World's LAN host maker connect the stand-in and return no host.
void installLanStandIn(WorldParts& parts);

}  // namespace grelk
