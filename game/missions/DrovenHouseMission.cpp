/*
 * Places a house with a pit and stones on one island, and keeps the count in m_Record so that a
 * saved world does not get a second house. A notice leads to handleIslandCreated, which queues the
 * house and counts it; onHouseSpawned follows once the house is in, and does the digging and the
 * stones.
 */
#include "game/missions/DrovenHouseMission.h"

#include "framework/messages/catalogue/ChunkMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemTypes.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/items/placing/SpawnFactory.h"
#include "game/world/Island.h"

namespace grelk {

namespace {

constexpr int kHouseIsland = 2;
constexpr int kStones = 5;
constexpr double kPitRadius = 2.5;

}  // namespace

DrovenHouseMission::DrovenHouseMission(MissionLinks links) : BaseMission(kName, std::move(links)) {
  getHooks().addInitHook([this] { onInit(); });
}

DrovenHouseMission::~DrovenHouseMission() = default;

void DrovenHouseMission::onInit() {
  listen(&DrovenHouseMission::handleIslandCreated);
  m_Record.setLimit(kHouseIsland, 1);
}

bool DrovenHouseMission::saveMission(const std::string& prefix, MapPtr& map) {
  m_Record.save(prefix, map);
  return true;
}

bool DrovenHouseMission::loadMission(const std::string& prefix, MapPtr& map) {
  m_Record.load(prefix, map);
  return true;
}

void DrovenHouseMission::handleIslandCreated(const framework::messages::IslandPlacedMessage& message) {
  const std::shared_ptr<Island> island = std::dynamic_pointer_cast<Island>(message.getEntity());
  if (!island) return;
  const int number = island->getIslandNumber();
  // Asked before a spawn position is taken, so an island that is full or has no entry uses none
  // up.
  if (!m_Record.canPlace(number)) return;
  const framework::Vector4d spawn = island->takeSpawnPosition();
  // No position left: the house would stand at the world's origin.
  if (isNoSpawnPosition(spawn)) return;
  addToProcessingThen<DrovenHouseMission>(
      spawnEntityBySceneType(DROVEN_HOUSE, spawn + framework::Vector4d(0.0, -3.0, 0.0, 0.0)),
      [spawn](DrovenHouseMission& self, const EntityPtr&) { self.onHouseSpawned(spawn); });
  // Counted when queued, not when the house is in: with a limit of 1 this marks the island done,
  // so a notice arriving before onHouseSpawned cannot place a second house.
  m_Record.placed(number);
}

void DrovenHouseMission::onHouseSpawned(const framework::Vector4d& spawn) {
  if (const std::shared_ptr<framework::Processing> processing = getProcessing()) {
    processing->send(
        framework::messages::CarveTerrainMessage(kPitRadius, spawn + framework::Vector4d(0.0, -2.0, 0.0, 0.0)));
  }
  for (int i = 0; i < kStones; ++i) {
    // Offsets run from -2.0 to 0.0 in steps of 0.5, so the stones start as a column from the
    // carving's position up to the spawn height.
    addToProcessing(InventoryFactory::createRegisteredItemEntity(
        ITEM_STONE, 5.0, spawn + framework::Vector4d(0.0, 0.5 * i - 2.0, 0.0, 0.0)));
  }
}

}  // namespace grelk
