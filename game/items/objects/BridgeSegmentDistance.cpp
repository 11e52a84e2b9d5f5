/*
 * Computes a bridge's density as the distance from a point to the nearest of four rods, less the
 * rod radius, so the surface lies where the result is 0. The rods are copies of the line from
 * start to end, shifted sideways along a level unit vector.
 */
#include "game/items/objects/BridgeSegmentDistance.h"

#include <cmath>

namespace grelk {

namespace BridgeSegmentDistance_cpp {

struct Point {
  double x, y, z;
};

Point minus(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point plus(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point times(const Point& a, double f) { return {a.x * f, a.y * f, a.z * f}; }
double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point of(const framework::Vector4d& v) { return {v.x, v.y, v.z}; }
bool same(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The distance from p to the segment a-b. A segment of length 0 gives a
// t that is not a number, which takes the end b.
double distanceToSegment(const Point& a, const Point& b, const Point& p) {
  const Point along = minus(b, a);
  // The share of the way from a to b at which p projects. For a = (0, 0, 0), b = (10, 0, 0) and p
  // = (3, 4, 0), t is 30 / 100 = 0.3, the closest point is (3, 0, 0) and the distance 4.
  const double t = dot(minus(p, a), along) / dot(along, along);
  Point closest = b;
  if (t <= 0.0)
    closest = a;
  else if (t > 0.0 && t < 1.0)
    closest = plus(a, times(along, t));
  const Point gap = minus(p, closest);
  return std::sqrt(dot(gap, gap));
}

constexpr double kRodSpacing = 1.2;
constexpr double kLowering = 0.8;
constexpr double kRodRadius = 1.0;
constexpr double kFar = 900.0;

}  // namespace BridgeSegmentDistance_cpp

double bridgeSegmentDistance(const framework::Vector4d& start, const framework::Vector4d& end,
                             const framework::Vector4d& point) {
  using namespace BridgeSegmentDistance_cpp;
  const Point a = of(start), b = of(end), p = of(point);
  const Point d = minus(b, a);
  // Across the bridge, level: d x (0, 1, 0).
  Point across{-d.z, 0.0, d.x};
  const double length = std::sqrt(dot(across, across));
  // A vertical bridge has no sideways direction; across then stays zero and the rods are not
  // spread, instead of dividing by zero.
  if (length > 0.0) across = times(across, 1.0 / length);

  double best = kFar;
  // The sideways shifts are -1.2, 0, 1.2 and 2.4. For a bridge from (0, 0, 0) to (10, 0, 0), the
  // point (5, 0, 0) is nearest to rod 0, 0.8 below it, which gives 0.8 - 1.0 = -0.2: solid.
  for (int i = -1; i <= 2; ++i) {
    Point rodStart = plus(a, times(across, kRodSpacing * i));
    Point rodEnd = plus(b, times(across, kRodSpacing * i));
    if (i >= 0) {
      rodStart.y -= kLowering;
      rodEnd.y -= kLowering;
    } else if (same(p, a) || same(p, b)) {
      rodStart.y -= 1.0;
    }
    const double distance = distanceToSegment(rodStart, rodEnd, p);
    if (distance < best) best = distance;
  }
  return best - kRodRadius;
}

}  // namespace grelk
