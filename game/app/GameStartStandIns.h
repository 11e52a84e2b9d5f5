#pragma once
// A stand-in for the player classes, so that a started world can be seen
// and saved without them.
//
// The stand-in player is an entity of scene type 2 with a camera node. Its
// file ("player.dat" of the world folder) holds only "Position" (vector 40).
#include "game/app/GameStartParts.h"
#include "game/entities/SceneType.h"

namespace grelk {

class StandInPlayers : public GamePlayers {
 public:

  EntityPtr createPlayer(const framework::Vector4d& position, double mass, const ProcessingPtr& processing) override;
  bool savePlayerFile(const EntityPtr& player, const std::string& path) override;
  bool loadPlayerFile(const EntityPtr& player, const std::string& path) override;
  void respawn(const EntityPtr& player) override;
  void deactivateBody(const EntityPtr&) override {}
  EntityPtr createStartingItem(std::uint32_t) override { return nullptr; }
};

}  // namespace grelk
