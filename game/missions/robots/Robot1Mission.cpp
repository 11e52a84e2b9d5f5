/*
 * Splits the work between a handler that only plans and an update that places. A qualifying island
 * message stores the island and four planned points; update then tries each robot still open, at a
 * limited pace, until all four flags are set. A try looks up the nearest stored spawn position in
 * the robot's quarter and then takes it from the island. Only the flags are saved, so after a load
 * into a new mission the open robots wait for another island message.
 */
#include "game/missions/robots/Robot1Mission.h"

#include <cmath>

#include "framework/Clock.h"
#include "framework/components/SavedValues.h"
#include "framework/data/DataMap.h"
#include "framework/math/BracketedText.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "framework/platform/Logging.h"
#include "game/entities/SceneType.h"
#include "game/items/placing/SpawnFactory.h"
#include "game/missions/robots/RobotMissionPlans.h"
#include "game/missions/robots/RobotPlacement.h"
#include "game/world/Island.h"

namespace grelk {

namespace Robot1Mission_cpp {
// The index is the same k as in m_Created and m_Planned; another order here would give saved flags
// to other quarters.
constexpr const char* kCreatedKeys[4] = {"Robot1Created", "Robot2Created", "Robot3Created", "Robot4Created"};
// Whole seconds that must pass before the next pass: at most one every 3 s.
constexpr std::int32_t kQuietSeconds = 2;
// A spawn position lies on the surface; the head's body starts above it.
constexpr double kLift = 1.0;

bool qualifies(std::int32_t number) {
  return number == 2 || number == 3 || number == 4 || number == 11 || number == 14;
}
}  // namespace Robot1Mission_cpp

Robot1Mission::Robot1Mission(MissionLinks links)
    : BaseMission(kName, std::move(links)), m_LastCheck(framework::getElapsedSeconds()) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
}

void Robot1Mission::onInit() { listen(&Robot1Mission::handleIslandCreated); }

bool Robot1Mission::allCreated() const {
  for (const auto& created : m_Created)
    if (!created.load()) return false;
  return true;
}

void Robot1Mission::handleIslandCreated(const framework::messages::IslandPlacedMessage& message) {
  if (allCreated()) return;
  auto island = std::dynamic_pointer_cast<Island>(message.getEntity());
  if (!island) {
    GRELK_DEBUG("Bad island in IslandCreatedMessage received by " << kName);
    return;
  }
  if (!Robot1Mission_cpp::qualifies(island->getIslandNumber())) return;
  m_IslandChosen = true;
  // A shared pointer, so the island lives at least as long as the plan. Flags already set stay set
  // when a later island replaces it: with robots 0 and 1 placed on island 2, island 3 gets only
  // robots 2 and 3.
  m_Island = island;
  m_Planned = robot1PlannedPoints(island->getMiddlePosition(), island->getSizeVector());
}

void Robot1Mission::update() {
  if (allCreated() || !m_Island || !m_IslandChosen) return;
  const double now = framework::getElapsedSeconds();
  // Whole seconds are compared: 2.9 is cut to 2 and waits, 3.0 goes on.
  if (static_cast<std::int32_t>(now - m_LastCheck) <= Robot1Mission_cpp::kQuietSeconds) return;
  for (int k = 0; k < 4; ++k) tryPlaceRobot(k);
  // The clock is read again so that the quiet time counts from the end of the pass.
  m_LastCheck = framework::getElapsedSeconds();
}

void Robot1Mission::tryPlaceRobot(int k) {
  if (m_Created[k].load() || isNoSpawnPosition(m_Planned[k])) return;
  const framework::Vector4d nearest =
      nearestSpawnPositionInQuarter(m_Island->getSpawnPositions(), m_Island->getMiddlePosition(), m_Planned[k]);
  // The flag stays false on this return and the next, so the robot is tried again in a later pass.
  if (isNoSpawnPosition(nearest)) return;
  // The search above only looks at the list. Taking by position knows no quarter, so it is asked
  // with the exact point found there and not with the planned one.
  const framework::Vector4d taken = m_Island->takeSpawnPositionNear(nearest);
  if (isNoSpawnPosition(taken)) return;
  placeRobotHead(taken + framework::Vector4d(0.0, Robot1Mission_cpp::kLift, 0.0, 0.0));
  m_Created[k].store(true);
}

void Robot1Mission::placeRobotHead(const framework::Vector4d& position) {
  GRELK_DEBUG("Enemy1 at position: " << vectorToString(position));
  if (std::shared_ptr<framework::Entity> head = makeRobotOfSize(ROBOT_HEAD, position, kHeadSize)) addToWorld(head);
}

bool Robot1Mission::saveMission(const std::string& prefix, MapPtr& map) {
  for (int k = 0; k < 4; ++k) map->setKey(prefix, Robot1Mission_cpp::kCreatedKeys[k], m_Created[k].load());
  return true;
}

bool Robot1Mission::loadMission(const std::string& prefix, MapPtr& map) {
  for (int k = 0; k < 4; ++k) {
    // Keeps the present flag when the save has no such key.
    bool created = m_Created[k].load();
    if (framework::component::loadBool(*map, prefix, Robot1Mission_cpp::kCreatedKeys[k], created))
      m_Created[k].store(created);
  }
  return true;
}

std::shared_ptr<BaseMission> makeRobot1Mission(MissionLinks links) {
  return std::make_shared<Robot1Mission>(std::move(links));
}

}  // namespace grelk
