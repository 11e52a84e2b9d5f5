#include "game/world/RenewPoints.h"

#include <algorithm>
#include <cmath>

namespace grelk {

namespace RenewPoints_cpp {

// The widest distance the mesher asks about is 4 (an outer squared distance
// of 16): a ball of that radius touches at most 2 cells along each axis.
constexpr double kCellSide = 4.0;
constexpr double kRoundingMargin = 1.0e-6;
// Cell numbers stay far inside 64 bits whatever the position.
constexpr double kFarthestCell = 1.0e15;

bool isFinite(const framework::Vector4d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool sameXyz(const framework::Vector4d& a, const framework::Vector4d& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

std::int64_t cellNumber(double coordinate) {
  return static_cast<std::int64_t>(std::clamp(std::floor(coordinate / kCellSide), -kFarthestCell, kFarthestCell));
}

}  // namespace RenewPoints_cpp

std::size_t RenewPoints::CellHash::operator()(const Cell& c) const {
  std::size_t h = std::hash<std::int64_t>()(c.x);
  h = h * 1000003u ^ std::hash<std::int64_t>()(c.y);
  h = h * 1000003u ^ std::hash<std::int64_t>()(c.z);
  return h;
}

RenewPoints::Cell RenewPoints::cellOf(const Vector4d& p) {
  using RenewPoints_cpp::cellNumber;
  return {cellNumber(p.x), cellNumber(p.y), cellNumber(p.z)};
}

template <typename Visit>
bool RenewPoints::visitNear(const Vector4d& position, double radius, Visit visit) const {
  if (m_Points.empty() || !RenewPoints_cpp::isFinite(position)) return false;
  // A hair wider, so that rounding at a cell's edge never leaves out a point
  // the distance test would take.
  radius += RenewPoints_cpp::kRoundingMargin;
  const Cell low = cellOf(Vector4d(position.x - radius, position.y - radius, position.z - radius, 0.0));
  const Cell high = cellOf(Vector4d(position.x + radius, position.y + radius, position.z + radius, 0.0));
  const double cells = (static_cast<double>(high.x - low.x) + 1.0) * (static_cast<double>(high.y - low.y) + 1.0) *
                       (static_cast<double>(high.z - low.z) + 1.0);
  if (cells > static_cast<double>(m_Cells.size())) {
    // A ball wider than the points are many: every point is as quick.
    for (const Vector4d& q : m_Points) {
      if (visit(q)) return true;
    }
    return false;
  }
  for (std::int64_t x = low.x; x <= high.x; ++x) {
    for (std::int64_t y = low.y; y <= high.y; ++y) {
      for (std::int64_t z = low.z; z <= high.z; ++z) {
        const auto found = m_Cells.find(Cell{x, y, z});
        if (found == m_Cells.end()) continue;
        for (const std::size_t index : found->second) {
          if (visit(m_Points[index])) return true;
        }
      }
    }
  }
  return false;
}

RenewPoints::Added RenewPoints::add(const Vector4d& position) {
  if (!RenewPoints_cpp::isFinite(position)) return Added::NotAPosition;
  if (contains(position)) return Added::AlreadyKept;
  if (m_Points.size() >= m_Most) return Added::Full;
  m_Cells[cellOf(position)].push_back(m_Points.size());
  m_Points.push_back(position);
  return Added::Kept;
}

void RenewPoints::assign(const std::vector<Vector4d>& positions) {
  m_Points.clear();
  m_Cells.clear();
  for (const Vector4d& p : positions) add(p);
}

bool RenewPoints::contains(const Vector4d& position) const {
  return visitNear(position, 0.0, [&](const Vector4d& q) { return RenewPoints_cpp::sameXyz(q, position); });
}

double RenewPoints::blendAt(double innerSquared, double outerSquared, const Vector4d& position) const {
  const double reach = std::sqrt(std::max({innerSquared, outerSquared, 0.0}));
  double f = 1.0;
  visitNear(position, reach, [&](const Vector4d& q) {
    const double e = q.distanceSquared(position);
    if (e <= innerSquared) f = 0.0;
    // Only reached when outer > inner, so the division has room.
    if (innerSquared < e && e <= outerSquared) {
      const double blend = (e - innerSquared) / (outerSquared - innerSquared);
      if (blend < f) f = blend;
    }
    return false;
  });
  return f < 0.0 ? 0.0 : f;
}

bool RenewPoints::anyWithin(double squaredDistance, const Vector4d& position) const {
  const double reach = std::sqrt(std::max(squaredDistance, 0.0));
  return visitNear(position, reach, [&](const Vector4d& q) { return q.distanceSquared(position) <= squaredDistance; });
}

}  // namespace grelk
