/*
 * Converts an engine rotation quaternion to Euler angles in degrees and caps velocity vectors,
 * both as pure functions that keep no state between calls.
 */
#include "framework/physics/EulerAngles.h"

#include <algorithm>
#include <cmath>

namespace framework::bullet {

namespace {
constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr double kAsinLimit = 0.999999;
}  // namespace

GrelkVector<4, double, 0> quaternionToEulerDegrees(float x, float y, float z, float w) {
  // Squares and the two-term sums are formed in single precision, as the
  // engine holds the quaternion; the rest is done in double.
  const double xx = static_cast<float>(x * x);
  const double yy = static_cast<float>(y * y);
  const double zz = static_cast<float>(z * z);
  const double ww = static_cast<float>(w * w);
  const double sumX = static_cast<float>(y * z + x * w);
  const double sumY = static_cast<float>(w * y - x * z);
  const double sumZ = static_cast<float>(x * y + z * w);

  const double aboutX = std::atan2(2.0 * sumX, ww - xx - yy + zz);
  // Rounding can push the doubled sum of a unit quaternion just past 1, where asin would return
  // NaN; the clamp stops the angle near 89.92 degrees.
  const double aboutY = std::asin(std::clamp(2.0 * sumY, -kAsinLimit, kAsinLimit));
  const double aboutZ = std::atan2(2.0 * sumZ, xx - yy - zz + ww);
  return GrelkVector<4, double, 0>(aboutX * kRadiansToDegrees, aboutY * kRadiansToDegrees,
                                   aboutZ * kRadiansToDegrees, 0.0);
}

GrelkVector<4, double, 0> clampVelocity(const GrelkVector<4, double, 0>& v) {
  const double length = v.length();
  // A zero vector leaves here, so the division below never sees length 0. Beyond the limit,
  // (300000, 0, 400000) has length 500000, scale 0.2, and becomes (60000, 0, 80000).
  if (length <= kVelocityLimit) return v;
  const double scale = kVelocityLimit / length;
  return GrelkVector<4, double, 0>(v.x * scale, v.y * scale, v.z * scale, v.w);
}

}  // namespace framework::bullet
