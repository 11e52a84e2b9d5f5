#pragma once
// The LAN game in the running program: the World's init stage makes the
// host (its menu handlers connected) and the client through these makers.
// The host listens on every interface at the "port" option (29463 unless
// the command line says otherwise), and the client's "Join" connects to
// the game heard on that port, reporting the running game's player;
// avatars are the avatar model at three tenths of its size, put into the
// World's Processing.
#include <memory>
#include <string>

#include "framework/math/GrelkVector.h"
#include "game/app/WorldParts.h"

namespace framework {
class Entity;
}

namespace grelk {

struct LanPlaySettings {
  // Where the host listens: every interface in the game, 127.0.0.1 in tests.
  std::string address = "0.0.0.0";
  // The LAN announcement and listener; tests outside a network namespace of
  // their own switch them off.
  bool multicast = true;
};

// The host's and the client's makers. The host listens on the "port"
// option of the game state's options.
void installLanPlay(WorldParts& parts, const LanPlaySettings& settings = LanPlaySettings());

// An avatar at the position, put into the processing (on whichever thread
// calls: the processing takes it in for its next frame).
std::shared_ptr<framework::Entity> makeLanAvatar(const WorldParts::ProcessingPtr& processing,
                                                 const framework::Vector4d& position);

}  // namespace grelk
