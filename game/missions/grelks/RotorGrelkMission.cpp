/*
 * Reacts to an island message with up to two placements, a house and a free rotor grelk, each
 * gated by its own limit record. The grelk is placed within the call, while the house takes two
 * steps: placeHouse asks for ground and onHouseGround places it when the answer comes. In between,
 * the island's number stands in m_HousesUnderWay. The house is marked done only after it was
 * handed to processing, so a failed answer leaves its limit open.
 */
#include "game/missions/grelks/RotorGrelkMission.h"

#include "framework/components/FollowComponent.h"
#include "framework/math/BracketedText.h"
#include "framework/platform/Logging.h"
#include "game/creatures/grelks/RotorGrelk.h"
#include "game/creatures/grelks/RotorGrelkHouse.h"
#include "game/items/CreatureQuarry.h"
#include "game/items/placing/SpawnFactory.h"
#include "game/missions/EnemyRecords.h"
#include "game/world/Island.h"

namespace grelk {

namespace RotorGrelkMission_cpp {
struct Limit {
  int island;
  int maximum;
};
const Limit kRotorGrelkLimits[] = {{7, 6}, {8, 7}, {9, 8}, {10, 9}, {13, 2}, {15, 3}};
}  // namespace RotorGrelkMission_cpp

RotorGrelkMission::RotorGrelkMission(MissionLinks links) : BaseMission(kName, std::move(links)) {
  getHooks().addInitHook([this] { onInit(); });
}

RotorGrelkMission::~RotorGrelkMission() = default;

void RotorGrelkMission::onInit() {
  listen(&RotorGrelkMission::handleIslandCreated);
  m_Houses.setLimit(kHouseIsland, 1);
  for (const auto& limit : RotorGrelkMission_cpp::kRotorGrelkLimits) m_RotorGrelks.setLimit(limit.island, limit.maximum);
}

bool RotorGrelkMission::saveMission(const std::string& prefix, MapPtr& map) {
  saveEnemyRecords(prefix, map, {{"Houses", &m_Houses}, {"RotorGrelks", &m_RotorGrelks}});
  return true;
}

bool RotorGrelkMission::loadMission(const std::string& prefix, MapPtr& map) {
  loadEnemyRecords(prefix, map, {{"Houses", &m_Houses}, {"RotorGrelks", &m_RotorGrelks}});
  return true;
}

void RotorGrelkMission::handleIslandCreated(const framework::messages::IslandPlacedMessage& message) {
  // The cast gives null both for a message without an entity and for an entity that is no Island.
  const std::shared_ptr<Island> island = std::dynamic_pointer_cast<Island>(message.getEntity());
  if (!island) {
    GRELK_DEBUG("Bad island in IslandCreatedMessage received by " << kName);
    return;
  }
  const int number = island->getIslandNumber();
  // While island 8 waits for its house, a later island takes one itself.
  if (number > kHouseIsland && m_Houses.canPlace(kHouseIsland) && !m_Houses.canPlace(number))
    m_Houses.setLimit(number, 1);
  // Reached by island 8 through the limit from onInit and by a later island through the one just
  // granted: with 8 still open, a message for island 9 gives 9 a limit of 1 and asks for its
  // ground in the same call.
  if (m_Houses.canPlace(number)) placeHouse(island);
  if (m_RotorGrelks.canPlace(number)) {
    placeRotorGrelk(*island);
    m_RotorGrelks.placed(number);
  }
}

void RotorGrelkMission::placeHouse(const std::shared_ptr<Island>& island) {
  const int number = island->getIslandNumber();
  // One question per island at a time: its answer places the house.
  if (!m_HousesUnderWay.insert(number).second) return;
  // The waiting question does not keep the island alive. The number travels beside the weak
  // pointer so that the mark can be erased even when the island is gone.
  const std::weak_ptr<Island> weak = island;
  findGroundThen<RotorGrelkMission>(island->getMiddlePosition(),
                                    [weak, number](RotorGrelkMission& self, const framework::Vector4d& ground) {
                                      self.onHouseGround(weak, number, ground);
                                    });
}

void RotorGrelkMission::onHouseGround(const std::weak_ptr<Island>& weak, int number,
                                      const framework::Vector4d& ground) {
  // Erased before the first return; otherwise an answer that places nothing would bar the island
  // from asking again.
  m_HousesUnderWay.erase(number);
  const std::shared_ptr<Island> island = weak.lock();
  // Checked again because the island may have gone, or its limit been used up, since the question
  // was asked.
  if (!island || !m_Houses.canPlace(number)) return;
  framework::Vector4d p = isNoSpawnPosition(ground) ? island->takeSpawnPositionNearCenter() : ground;
  if (isNoSpawnPosition(p)) return;
  GRELK_DEBUG("RotorHouse at position: " << vectorToString(p));
  p.y += kHouseAboveGround;
  addToProcessing(std::make_shared<RotorGrelkHouse>(p));
  m_Houses.markDone(number);
}

void RotorGrelkMission::placeRotorGrelk(Island& island) {
  framework::Vector4d p = island.takeSpawnPosition();
  if (isNoSpawnPosition(p)) return;
  // Raised only after the test: a missing position is the zero vector, and with 0.5 added to y it
  // would pass for a real one.
  p.y += kGrelkAboveSpawn;
  GRELK_DEBUG("RotorGrelk at position: " << vectorToString(p));
  auto rotorGrelk = std::make_shared<RotorGrelk>(p, kGrelkMass);
  addToProcessing(rotorGrelk);
  rotorGrelk->addComponent(std::make_shared<framework::component::FollowComponent>(
      rotorGrelk, creatureQuarry(), kFollowDistance, kFollowSpeed));
}

}  // namespace grelk
