/*
 * Carries out the game start's player calls by casting each entity handed in back to a Player and
 * forwarding to it. An entity of another kind, or null, is passed over: the file calls then return
 * false and the others do nothing.
 */
#include "game/app/GamePlayerEntities.h"

#include "framework/Gamestate.h"
#include "game/app/GameData.h"
#include "game/items/InventoryFactory.h"
#include "game/player/Player.h"
#include "game/player/PlayerAimSources.h"

namespace grelk {

namespace GamePlayerEntities_cpp {

constexpr const char* kPlayerFile = "player.dat";

// Asks the game state anew at each call, so the world's name must be set before a player is
// created. Without game data the path is empty.
std::string playerFilePath() {
  const std::shared_ptr<GameData> data = Gamestate::get().getGameData();
  return data ? data->getWorldFilePath(kPlayerFile) : std::string();
}

std::shared_ptr<Player> asPlayer(const GamePlayers::EntityPtr& entity) {
  return std::dynamic_pointer_cast<Player>(entity);
}

}  // namespace GamePlayerEntities_cpp

GamePlayerEntities::GamePlayerEntities() { connectPlayerAimSources(); }

GamePlayers::EntityPtr GamePlayerEntities::createPlayer(const framework::Vector4d& position, double mass,
                                                        const ProcessingPtr& processing) {
  return std::make_shared<Player>(position, mass, processing, GamePlayerEntities_cpp::playerFilePath());
}

bool GamePlayerEntities::savePlayerFile(const EntityPtr& entity, const std::string& path) {
  const std::shared_ptr<Player> player = GamePlayerEntities_cpp::asPlayer(entity);
  // Checked before the path is handed over, so an empty one never replaces the path the player
  // already has.
  if (!player || path.empty()) return false;
  player->usePlayerFile(path);
  return player->savePlayerFile();
}

bool GamePlayerEntities::loadPlayerFile(const EntityPtr& entity, const std::string& path) {
  const std::shared_ptr<Player> player = GamePlayerEntities_cpp::asPlayer(entity);
  if (!player || path.empty()) return false;
  // Must come first, since the load itself takes no path.
  player->usePlayerFile(path);
  return player->loadPlayerFile();
}

void GamePlayerEntities::respawn(const EntityPtr& entity) {
  if (const std::shared_ptr<Player> player = GamePlayerEntities_cpp::asPlayer(entity)) player->respawn();
}

void GamePlayerEntities::deactivateBody(const EntityPtr& entity) {
  if (const std::shared_ptr<Player> player = GamePlayerEntities_cpp::asPlayer(entity)) player->deactivateBody();
}

// The game start skips a null result, so that starting item is simply left out.
GamePlayers::EntityPtr GamePlayerEntities::createStartingItem(std::uint32_t itemType) {
  return InventoryFactory::createItemEntity(itemType);
}

}  // namespace grelk
