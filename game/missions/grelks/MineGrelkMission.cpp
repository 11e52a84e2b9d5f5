/*
 * Places at most one mine grelk for each island message, as long as m_Record allows another on
 * that island. onInit sets the limits, the handler asks the record, finds a position and reports
 * the placement back, and saving and loading pass straight through to the record.
 */
#include "game/missions/grelks/MineGrelkMission.h"

#include "framework/math/BracketedText.h"
#include "framework/platform/Logging.h"
#include "game/creatures/grelks/MineGrelk.h"
#include "game/items/placing/SpawnFactory.h"
#include "game/world/Island.h"

namespace grelk {

namespace MineGrelkMission_cpp {
// Island number and how many mine grelks it takes.
struct Limit {
  int island;
  int maximum;
};
// Island 4 is done after its sixth grelk. An island not listed here gets no limit, so canPlace
// refuses it.
const Limit kLimits[] = {{3, 20}, {4, 6}, {5, 20}};
const framework::Vector4d kAboveSpawn(0.0, 2.0, 0.0, 0.0);
}  // namespace MineGrelkMission_cpp

MineGrelkMission::MineGrelkMission(MissionLinks links) : BaseMission(kName, std::move(links)) {
  getHooks().addInitHook([this] { onInit(); });
}

MineGrelkMission::~MineGrelkMission() = default;

void MineGrelkMission::onInit() {
  listen(&MineGrelkMission::handleIslandCreated);
  for (const auto& limit : MineGrelkMission_cpp::kLimits) m_Record.setLimit(limit.island, limit.maximum);
}

bool MineGrelkMission::saveMission(const std::string& prefix, MapPtr& map) {
  m_Record.save(prefix, map);
  return true;
}

bool MineGrelkMission::loadMission(const std::string& prefix, MapPtr& map) {
  m_Record.load(prefix, map);
  return true;
}

void MineGrelkMission::handleIslandCreated(const framework::messages::IslandPlacedMessage& message) {
  const std::shared_ptr<Island> island = std::dynamic_pointer_cast<Island>(message.getEntity());
  if (!island) return;
  const int number = island->getIslandNumber();
  // Asked before a spawn position is taken, so a full island gives none up.
  if (!m_Record.canPlace(number)) return;
  const framework::Vector4d spawn = island->takeSpawnPosition();
  if (isNoSpawnPosition(spawn)) {
    GRELK_INFO("MineGrelk without position at island nr: " << number);
    return;
  }
  const framework::Vector4d at = spawn + MineGrelkMission_cpp::kAboveSpawn;
  GRELK_INFO("MineGrelk at position: " << vectorToString(at));
  addToProcessing(std::make_shared<MineGrelk>(at));
  // Counted only after a grelk was made; a message that found no position leaves the count alone,
  // and a later one can try again.
  m_Record.placed(number);
}

}  // namespace grelk
