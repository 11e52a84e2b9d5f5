/*
 * Places logs, palms and fences on islands as they are announced, each kind counted in its own
 * record. One notice gives at most one of each kind. A log is placed and counted within the
 * handler; a palm or fence first goes through askForGround, whose answer later ends in
 * onPalmPosition or onFencePosition, which place and count it. In between it is held in the
 * under-way maps, which are not saved.
 */
#include "game/missions/DrovenItemsMission.h"

#include "framework/math/BracketedText.h"
#include "framework/platform/Logging.h"
#include "game/entities/SceneType.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/items/placing/SpawnFactory.h"
#include "game/items/plants/FoodPalm.h"
#include "game/missions/EnemyRecords.h"
#include "game/world/Island.h"

namespace grelk {

namespace {

constexpr int kFirstIsland = 1;
constexpr int kLastIsland = 15;
constexpr int kBareIsland = 5;
constexpr int kFenceIslands[] = {1, 6};

// An island's entry goes when its last search is answered, so the map holds only islands with
// searches out.
void finishOne(std::map<int, int>& underWay, int island) {
  const auto found = underWay.find(island);
  if (found == underWay.end()) return;
  if (--found->second <= 0) underWay.erase(found);
}

int underWayOn(const std::map<int, int>& underWay, int island) {
  const auto found = underWay.find(island);
  return found == underWay.end() ? 0 : found->second;
}

}  // namespace

DrovenItemsMission::DrovenItemsMission(MissionLinks links) : BaseMission(kName, std::move(links)) {
  getHooks().addInitHook([this] { onInit(); });
}

DrovenItemsMission::~DrovenItemsMission() = default;

void DrovenItemsMission::onInit() {
  listen(&DrovenItemsMission::handleIslandCreated);
  for (int i = kFirstIsland; i <= kLastIsland; ++i) {
    if (i == kBareIsland) continue;
    // Island 1 takes 3 palms and 2 logs, island 15 takes 17 and 16. An island skipped here gets no
    // limit, and canPlace refuses it.
    m_Palms.setLimit(i, i + 2);
    m_Logs.setLimit(i, i + 1);
    for (int fenced : kFenceIslands) {
      if (i == fenced) m_Fences.setLimit(i, 1);
    }
  }
}

bool DrovenItemsMission::saveMission(const std::string& prefix, MapPtr& map) {
  // The three records use the same key words, so each needs a name of its own; loadMission must
  // list the same names to find the counts again.
  saveEnemyRecords(prefix, map, {{"Palms", &m_Palms}, {"Logs", &m_Logs}, {"Fences", &m_Fences}});
  return true;
}

bool DrovenItemsMission::loadMission(const std::string& prefix, MapPtr& map) {
  loadEnemyRecords(prefix, map, {{"Palms", &m_Palms}, {"Logs", &m_Logs}, {"Fences", &m_Fences}});
  return true;
}

void DrovenItemsMission::handleIslandCreated(const framework::messages::IslandPlacedMessage& message) {
  const std::shared_ptr<Island> island = std::dynamic_pointer_cast<Island>(message.getEntity());
  if (!island) return;
  const int number = island->getIslandNumber();
  if (m_Logs.canPlace(number)) placeWoodLog(island->takeSpawnPosition(), number);
  // With a limit of 3, one palm standing and two searches out, 1 + 2 is not below 3 and nothing
  // more is asked. Logs need no such count, as they are recorded before this handler returns.
  if (m_Palms.canPlace(number, underWayOn(m_PalmsUnderWay, number))) {
    requestDamagedPalm(island->takeSpawnPosition(), number);
  }
  if (m_Fences.canPlace(number, underWayOn(m_FencesUnderWay, number))) {
    requestFence(island->takeSpawnPosition(), number);
  }
}

void DrovenItemsMission::placeWoodLog(const framework::Vector4d& position, int island) {
  if (isNoSpawnPosition(position)) return;
  addToWorld(spawnEntityBySceneType(WOOD_LOG, position));
  m_Logs.placed(island);
  GRELK_DEBUG("Droven wood log spawned: " << vectorToString(position));
}

void DrovenItemsMission::requestDamagedPalm(const framework::Vector4d& position, int island) {
  askForGround(position, island, OnGround::Palm);
}

void DrovenItemsMission::requestFence(const framework::Vector4d& position, int island) {
  askForGround(position, island, OnGround::Fence);
}

std::map<int, int>& DrovenItemsMission::underWay(OnGround what) {
  return what == OnGround::Palm ? m_PalmsUnderWay : m_FencesUnderWay;
}

void DrovenItemsMission::askForGround(const framework::Vector4d& position, int island, OnGround what) {
  if (isNoSpawnPosition(position)) return;
  // Raised only for a usable position, since the answer to the search is what lowers it again.
  ++underWay(what)[island];
  findGroundThen<DrovenItemsMission>(position, [island, what](DrovenItemsMission& self, const framework::Vector4d& ground) {
    // Done before the ground is checked: a search that found none must free its place too, so a
    // later notice can try again.
    finishOne(self.underWay(what), island);
    if (isNoSpawnPosition(ground)) return;
    if (what == OnGround::Palm) {
      self.onPalmPosition(ground, island);
    } else {
      self.onFencePosition(ground, island);
    }
  });
}

void DrovenItemsMission::onPalmPosition(const framework::Vector4d& ground, int island) {
  addToWorld(createDamagedFoodPalm(ground, getProcessing(), false));
  m_Palms.placed(island);
  GRELK_DEBUG("Damaged palm spawned: " << vectorToString(ground));
}

void DrovenItemsMission::onFencePosition(const framework::Vector4d& ground, int island) {
  addToWorld(spawnEntityBySceneType(FENCE, ground + framework::Vector4d(0.0, 1.0, 0.0, 0.0)));
  m_Fences.placed(island);
  GRELK_DEBUG("Droven fence spawned: " << vectorToString(ground));
}

}  // namespace grelk
