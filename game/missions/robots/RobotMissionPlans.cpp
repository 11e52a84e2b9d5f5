/*
 * Works out positions for the robot missions by arithmetic alone, keeping no state and changing no
 * island. It spreads points over an island's quarters, picks the stored spawn position that suits
 * such a point, and turns a running count into a slot. Callers must check for failure: the search
 * shows it by a zero vector, the slot function by false.
 */
#include "game/missions/robots/RobotMissionPlans.h"

#include <limits>

#include "game/items/placing/SpawnFactory.h"

namespace grelk {

namespace RobotMissionPlans_cpp {
constexpr double kPlannedHeight = 10.5;
constexpr double kSlotDepth = -17.0;
constexpr double kRobotSide = 4.0;
constexpr double kGatherSide = 6.0;
constexpr double kRowStep = 4.0;
constexpr int kSlots = 6;

// Zero belongs to the plus side, so a position exactly on a middle line still falls into one
// quarter only.
bool sameSide(double a, double b) { return (a >= 0.0) == (b >= 0.0); }
}  // namespace RobotMissionPlans_cpp

std::array<framework::Vector4d, 4> robot1PlannedPoints(const framework::Vector4d& m, const framework::Vector4d& s) {
  using RobotMissionPlans_cpp::kPlannedHeight;
  // With the middle at x 100, z 200 and a size of 80 by 40, the steps are 20 and 10, and the first
  // point lies at (120, 10.5, 210).
  const double qx = s.x / 4.0;
  const double qz = s.z / 4.0;
  return {framework::Vector4d(m.x + qx, kPlannedHeight, m.z + qz, 0.0),
          framework::Vector4d(m.x - qx, kPlannedHeight, m.z + qz, 0.0),
          framework::Vector4d(m.x - qx, kPlannedHeight, m.z - qz, 0.0),
          framework::Vector4d(m.x + qx, kPlannedHeight, m.z - qz, 0.0)};
}

framework::Vector4d nearestSpawnPositionInQuarter(const std::vector<framework::Vector4d>& spawnPositions,
                                                  const framework::Vector4d& middle,
                                                  const framework::Vector4d& planned) {
  using RobotMissionPlans_cpp::sameSide;
  framework::Vector4d best;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const framework::Vector4d& p : spawnPositions) {
    if (isNoSpawnPosition(p)) continue;
    if (!sameSide(p.x - middle.x, planned.x - middle.x) || !sameSide(p.z - middle.z, planned.z - middle.z)) continue;
    const double dx = p.x - planned.x;
    const double dz = p.z - planned.z;
    // The squared distance orders positions as the true one would. Height is left out because the
    // planned height is not the surface's.
    const double distance = dx * dx + dz * dz;
    // Strictly less: of two equally near positions the earlier in the list wins.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = p;
    }
  }
  return best;
}

bool enemy2SlotOffset(int count, bool forGathers, framework::Vector4d& offset) {
  using namespace RobotMissionPlans_cpp;
  // offset is left unwritten on this return.
  if (count < 0 || count >= kSlots) return false;
  const double side = forGathers ? kGatherSide : kRobotSide;
  // Integer division puts two counts in each row, and odd counts take the minus side. Robot count
  // 3 gives (0, -17, -4), count 4 gives (-4, -17, 4).
  const double x = kRowStep - kRowStep * static_cast<double>(count / 2);
  offset = framework::Vector4d(x, kSlotDepth, count % 2 == 0 ? side : -side, 0.0);
  return true;
}

}  // namespace grelk
