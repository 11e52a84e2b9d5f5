#include "game/app/GameStartStandIns.h"

#include <cmath>

#include "framework/Entity.h"
#include "framework/platform/Logging.h"
#include "framework/NodeComponent.h"
#include "framework/data/DataMap.h"
#include "framework/data/SavedMapFile.h"
#include "game/scene/NodeFactory.h"

namespace grelk {

namespace {

constexpr const char* kPosition = "Position";

// Where a stand-in player started (for respawning).
class StandInPlayer : public framework::Entity {
 public:
  StandInPlayer(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing)
      : Entity(position, processing), m_Start(position) {
    setSceneType(PLAYER);
    // Not one of a chunk's entities: a chunk that is dropped neither saves
    // the player in its entity file nor takes it out of the world.
    setExcluded(true);
  }
  const framework::Vector4d& getStart() const { return m_Start; }

 private:
  const framework::Vector4d m_Start;
};

bool isFinite(const framework::Vector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

GamePlayers::EntityPtr StandInPlayers::createPlayer(const framework::Vector4d& position, double,
                                                    const ProcessingPtr& processing) {
  auto player = std::make_shared<StandInPlayer>(position, processing);
  // Without a node factory (no graphics) the player is there, unseen.
  if (NodePtr camera = createCameraNode()) {
    camera->setPosition(position);
    player->addComponent(camera);
  }
  return player;
}

bool StandInPlayers::savePlayerFile(const EntityPtr& player, const std::string& path) {
  if (!player || path.empty()) return false;
  auto map = std::make_shared<framework::data::DataMap>(path);
  map->clear();
  map->set(kPosition, framework::Vector3d(player->getPosition()));
  return map->save();
}

bool StandInPlayers::loadPlayerFile(const EntityPtr& player, const std::string& path) {
  if (!player || path.empty()) return false;
  framework::data::DataMap map(path);
  constexpr const char* kInstead = "the player stays at the start";
  if (framework::data::checkSavedMap(map, "player file", kInstead) != framework::data::SavedMapState::Read) {
    return false;
  }
  framework::Vector3d saved;
  const bool found = map.readOrDefault("", kPosition, saved, framework::Vector3d());
  if (!found || !isFinite(saved)) {
    // A player file is its position: without a usable one it is damaged.
    GRELK_ERROR("The player file " << path << (found ? " holds a position that is no number; " : " holds no position; ")
                                   << kInstead);
    map.setDamagedFileAside();
    return false;
  }
  player->sendMessage(framework::Entity::PositionMessage(framework::Vector4d(saved.x, saved.y, saved.z, 0.0)));
  return true;
}

void StandInPlayers::respawn(const EntityPtr& player) {
  auto standIn = std::dynamic_pointer_cast<StandInPlayer>(player);
  if (standIn) standIn->sendMessage(framework::Entity::PositionMessage(standIn->getStart()));
}

}  // namespace grelk
