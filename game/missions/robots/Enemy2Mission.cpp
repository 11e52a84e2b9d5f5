/*
 * Places an eye weapon, robots and bomb-gather stations when island messages arrive, and retries
 * from update what found no chunk under its point. A message runs through three placers, which
 * check the island's number and the limits themselves. A placer that meets a missing chunk
 * remembers the island in a weak pointer, one for the eye and one shared by robots and stations.
 * update locks these pointers, waits out the quiet time and calls the same placers again. A
 * record's count also chooses the next slot, so it rises only once an entity was handed to
 * processing.
 */
#include "game/missions/robots/Enemy2Mission.h"

#include "framework/Clock.h"
#include "framework/components/SavedValues.h"
#include "framework/data/DataMap.h"
#include "framework/math/BracketedText.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/platform/Logging.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/placing/SpawnFactory.h"
#include "game/missions/EnemyRecords.h"
#include "game/missions/robots/RobotMissionPlans.h"
#include "game/missions/robots/RobotPlacement.h"
#include "game/weapons/stations/BombGather.h"
#include "game/world/Island.h"

namespace grelk {

namespace Enemy2Mission_cpp {
constexpr const char* kBlueEyeKey = "BlueEyeCreated";
constexpr std::int32_t kEyeIsland = 3;
constexpr std::int32_t kFirstRobotIsland = 4;
constexpr std::int32_t kSlotIsland = 6;
// Whole seconds that must pass before the next retry: one every 6 s.
constexpr std::int32_t kQuietSeconds = 5;
constexpr double kLift = 1.0;
constexpr double kEyeHeight = 10.5;
constexpr std::int64_t kBlueEyeItem = 17;
const framework::Vector4d kIsland4Point(168.0, 0.0, 0.0, 0.0);
struct Limit {
  std::int32_t island;
  std::int32_t maximum;
};
constexpr Limit kLimits[] = {{4, 1}, {6, 6}, {7, 1}, {12, 2}, {14, 3}};

framework::Vector4d lifted(const framework::Vector4d& p) { return p + framework::Vector4d(0.0, kLift, 0.0, 0.0); }
// The island holds the chunk that holds the point.
bool onIsland(const Island& island, const framework::Vector4d& p) { return island.hasChunkAt(p); }
// The first island that is still alive keeps the place; another gets in only after a reset or
// after the first was destroyed.
void keepPending(std::weak_ptr<Island>& pending, const std::shared_ptr<Island>& island) {
  if (!pending.lock()) pending = island;
}
}  // namespace Enemy2Mission_cpp

// The clock starts at construction, so a retry has to wait even when an island becomes pending
// right away.
Enemy2Mission::Enemy2Mission(MissionLinks links)
    : BaseMission(kName, std::move(links)), m_LastCheck(framework::getElapsedSeconds()) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
}

void Enemy2Mission::onInit() {
  listen(&Enemy2Mission::handleIslandCreated);
  for (const auto& limit : Enemy2Mission_cpp::kLimits) {
    m_Robots.setLimit(limit.island, limit.maximum);
    m_Gathers.setLimit(limit.island, limit.maximum);
  }
}

void Enemy2Mission::handleIslandCreated(const framework::messages::IslandPlacedMessage& message) {
  const auto island = std::dynamic_pointer_cast<Island>(message.getEntity());
  if (!island) {
    GRELK_DEBUG("Bad island in IslandCreatedMessage received by " << kName);
    return;
  }
  placeBlueEye(island);
  placeEnemy2(island);
  placeBombGather(island);
}

void Enemy2Mission::placeBlueEye(const std::shared_ptr<Island>& island) {
  using namespace Enemy2Mission_cpp;
  if (m_BlueEyeCreated.load() || island->getIslandNumber() != kEyeIsland) return;
  const framework::Vector4d s = island->getSizeVector();
  // A point a quarter of the size away from the middle in x and z: middle (100, 0, 200) and a size
  // of 40 by 40 give (110, 10.5, 210).
  const framework::Vector4d p =
      island->getMiddlePosition() + framework::Vector4d(s.x / 4.0, kEyeHeight, s.z / 4.0, 0.0);
  if (!onIsland(*island, p)) {
    keepPending(m_PendingEyeIsland, island);
    return;
  }
  GRELK_DEBUG("Eye weapon at position: " << vectorToString(p));
  // The eye learns where it lies once it is in the world.
  addToProcessingThen<Enemy2Mission>(InventoryFactory::createRegisteredItemEntity(kBlueEyeItem, 0.0, p),
                                     [](Enemy2Mission&, const EntityPtr& eye) {
                                       eye->sendMessage(framework::messages::LetGoAtMessage(eye->getPosition()));
                                     });
  // Set at once, without waiting for the callback above, so that a further message for the island
  // cannot make a second eye meanwhile.
  m_BlueEyeCreated.store(true);
  m_PendingEyeIsland.reset();
}

void Enemy2Mission::placeEnemy2(const std::shared_ptr<Island>& island) {
  using namespace Enemy2Mission_cpp;
  const std::int32_t n = island->getIslandNumber();
  if (!m_Robots.canPlace(n)) return;
  framework::Vector4d p;
  if (n == kFirstRobotIsland) p = getIsland4Position(*island);
  if (n == kSlotIsland) p = getSlotPosition(island, false);
  // p is still zero here when no slot was free or ready, and also for islands 7, 12 and 14, which
  // have a limit but no rule for a position above. Nothing is counted then.
  if (isNoSpawnPosition(p)) return;
  // Lifted after the test, since a zero vector with 1 added to y would no longer read as "no
  // position".
  p = lifted(p);
  GRELK_DEBUG("Enemy2 at position: " << vectorToString(p));
  addToProcessing(makeRobotOfSize(ROBOT_MOVING, p, kRobotSize));
  // The higher count makes getSlotPosition choose the next slot on the following call.
  m_Robots.placed(n);
}

void Enemy2Mission::placeBombGather(const std::shared_ptr<Island>& island) {
  using namespace Enemy2Mission_cpp;
  const std::int32_t n = island->getIslandNumber();
  if (!m_Gathers.canPlace(n) || n != kSlotIsland) return;
  framework::Vector4d p = getSlotPosition(island, true);
  if (isNoSpawnPosition(p)) return;
  p = lifted(p);
  GRELK_DEBUG("BombGather at position: " << vectorToString(p));
  addToProcessing(createBombGather(p));
  m_Gathers.placed(n);
}

// Turns the record's count into a world position. With the middle at (100, 50, 200), the first
// robot (count 0, offset 4, -17, 4) gets (104, 33, 204), which the caller lifts to y 34. Zero
// means no position now.
framework::Vector4d Enemy2Mission::getSlotPosition(const std::shared_ptr<Island>& island, bool forGathers) {
  const std::int32_t n = island->getIslandNumber();
  const int count = forGathers ? m_Gathers.getCount(n) : m_Robots.getCount(n);
  framework::Vector4d offset;
  // All slots are used: unlike a missing chunk below, this leaves nothing pending, as waiting
  // would not help.
  if (!enemy2SlotOffset(count, forGathers, offset)) return framework::Vector4d();
  const framework::Vector4d m = island->getMiddlePosition();
  const framework::Vector4d p(m.x + offset.x, m.y + offset.y, m.z + offset.z, 0.0);
  // A slot that falls on the zero vector itself counts as not available, because the callers could
  // not tell it from a failure.
  if (!isNoSpawnPosition(p) && Enemy2Mission_cpp::onIsland(*island, p)) return p;
  Enemy2Mission_cpp::keepPending(m_PendingRobotIsland, island);
  return framework::Vector4d();
}

void Enemy2Mission::update() {
  using namespace Enemy2Mission_cpp;
  // The locked pointers keep both islands alive until the end of the call.
  const std::shared_ptr<Island> robotIsland = m_PendingRobotIsland.lock();
  const std::shared_ptr<Island> eyeIsland = m_PendingEyeIsland.lock();
  // m_LastCheck is not renewed while nothing is pending, so after a long quiet time the first
  // retry can come in the very next update.
  if (!robotIsland && !eyeIsland) return;
  const double now = framework::getElapsedSeconds();
  // The cast cuts off the fraction: 5.9 seconds count as 5 and wait, 6.0 go on.
  if (static_cast<std::int32_t>(now - m_LastCheck) <= kQuietSeconds) return;
  // This is island 6 in each case, since getSlotPosition is called for that number alone. A
  // successful placement does not clear the pointer, so later passes go on filling slots, one
  // entity per pass.
  if (robotIsland) {
    // Robots go first; stations get their turn here only when the island takes no more robots.
    if (m_Robots.canPlace(kSlotIsland)) {
      placeEnemy2(robotIsland);
    } else if (m_Gathers.canPlace(kSlotIsland)) {
      placeBombGather(robotIsland);
    } else {
      // Both records are full, so the retries for this island end.
      m_PendingRobotIsland.reset();
    }
  }
  if (eyeIsland && !m_BlueEyeCreated.load()) placeBlueEye(eyeIsland);
  // Renewed after a failed try as well, which keeps the pace the same whatever the outcome.
  m_LastCheck = now;
}

bool Enemy2Mission::saveMission(const std::string& prefix, MapPtr& map) {
  map->setKey(prefix, Enemy2Mission_cpp::kBlueEyeKey, m_BlueEyeCreated.load());
  // The names "Robots" and "Gathers" must stay the same here and in loadMission, as they keep the
  // two records apart.
  saveEnemyRecords(prefix, map, {{"Robots", &m_Robots}, {"Gathers", &m_Gathers}});
  return true;
}

bool Enemy2Mission::loadMission(const std::string& prefix, MapPtr& map) {
  // Starts from the present value, and the flag is stored only when loadBool reports success, so a
  // save without the key changes nothing.
  bool created = m_BlueEyeCreated.load();
  if (framework::component::loadBool(*map, prefix, Enemy2Mission_cpp::kBlueEyeKey, created)) {
    m_BlueEyeCreated.store(created);
  }
  loadEnemyRecords(prefix, map, {{"Robots", &m_Robots}, {"Gathers", &m_Gathers}});
  return true;
}

framework::Vector4d getIsland4Position(Island& island) {
  framework::Vector4d p = island.takeSpawnPositionNear(Enemy2Mission_cpp::kIsland4Point);
  if (isNoSpawnPosition(p)) p = island.takeSpawnPositionNearCenter();
  return p;
}

std::shared_ptr<BaseMission> makeEnemy2Mission(MissionLinks links) {
  return std::make_shared<Enemy2Mission>(std::move(links));
}

}  // namespace grelk
