#pragma once
// The game start's players over the real player entity (game/player): a
// grelk::Player with its components, its body, its view ray and its own
// file. Starting items come from the item registry. Making one connects the
// player's aim point and view direction to the items layer.
#include "game/app/GameStartParts.h"

namespace grelk {

class GamePlayerEntities : public GamePlayers {
 public:
  GamePlayerEntities();

  EntityPtr createPlayer(const framework::Vector4d& position, double mass, const ProcessingPtr& processing) override;
  bool savePlayerFile(const EntityPtr& player, const std::string& path) override;
  bool loadPlayerFile(const EntityPtr& player, const std::string& path) override;
  void respawn(const EntityPtr& player) override;
  void deactivateBody(const EntityPtr& player) override;
  EntityPtr createStartingItem(std::uint32_t itemType) override;
};

}  // namespace grelk
