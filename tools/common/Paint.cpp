/*
 * Signed distances from a point to basic shapes, negative inside. The functions share no state;
 * paint in the header calls them through the small binding lambdas and turns each distance into
 * coverage.
 */
#include "tools/common/Paint.h"

#include <algorithm>

namespace tools {

float sdCircle(float px, float py, float cx, float cy, float r) {
  return std::hypot(px - cx, py - cy) - r;
}

float sdEllipse(float px, float py, float cx, float cy, float rx, float ry) {
  // Distance in the scaled space times the smaller radius: exact enough for
  // one pixel of anti-aliasing.
  const float dx = (px - cx) / rx, dy = (py - cy) / ry;
  const float k = std::sqrt(dx * dx + dy * dy);
  return (k - 1.0f) * std::min(rx, ry);
}

float sdRoundBox(float px, float py, float cx, float cy, float hx, float hy, float r) {
  // Measured from the box shrunk by r; taking r off at the end rounds the corners. At the centre
  // of a box with half sizes 10 and r = 2, qx is -8 and the result -10.
  const float qx = std::fabs(px - cx) - hx + r;
  const float qy = std::fabs(py - cy) - hy + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float sdCapsule(float px, float py, Vec2 a, Vec2 b, float r) {
  const float pax = px - a.x, pay = py - a.y, bax = b.x - a.x, bay = b.y - a.y;
  const float len2 = bax * bax + bay * bay;
  // Place along the segment, 0 at a and 1 at b. If both ends coincide, the shape becomes a circle.
  const float h = len2 > 0 ? clamp01((pax * bax + pay * bay) / len2) : 0.0f;
  return std::hypot(pax - bax * h, pay - bay * h) - r;
}

float sdPolygon(float px, float py, const std::vector<Vec2>& v) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    const float wx = px - v[i].x, wy = py - v[i].y;
    const float len2 = ex * ex + ey * ey;
    const float t = len2 > 0 ? clamp01((wx * ex + wy * ey) / len2) : 0.0f;
    d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
    // Each edge that a ray towards +x crosses flips the side. An edge with equal y values fails
    // the first test, so the division is never by zero.
    if (((v[i].y > py) != (v[j].y > py)) &&
        (px < (v[j].x - v[i].x) * (py - v[i].y) / (v[j].y - v[i].y) + v[i].x))
      inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace tools
