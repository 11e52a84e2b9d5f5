#pragma once
// The one Euler-angle convention of the physics side: a body's rotation
// quaternion becomes three angles in degrees about X, Y and Z, so that
// (0, 0, 1) turned by R = Rz * Ry * Rx of those angles is the body's facing.
#include "framework/math/GrelkVector.h"

namespace framework::bullet {

// x, y, z, w: the quaternion in the engine's single precision. Returns
// (angle about X, angle about Y, angle about Z, 0) in degrees. The middle
// angle comes from an asin whose argument is held within +-0.999999, so it
// never quite reaches +-90 degrees and the other two stay defined.
GrelkVector<4, double, 0> quaternionToEulerDegrees(float x, float y, float z, float w);

// A velocity longer than 100000 is shortened to 100000, direction kept.
constexpr double kVelocityLimit = 100000.0;
GrelkVector<4, double, 0> clampVelocity(const GrelkVector<4, double, 0>& v);

}  // namespace framework::bullet
