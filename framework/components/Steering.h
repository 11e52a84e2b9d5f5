#pragma once
// Small vector rules the steering components share.
#include "framework/math/GrelkVector.h"

namespace framework::component {

// The unit facing of an orientation given as Euler angles in degrees:
// (0, 0, 1) turned by them, w 0.
inline Vector4d facingOfOrientation(const Vector4d& eulerDegrees) {
  return eulerDegrees.rotateByEulerDegrees(Vector4d(0.0, 0.0, 1.0, 0.0)).normalize();
}

// Positions compare exactly in x, y and z; w plays no part.
inline bool samePlace(const Vector4d& a, const Vector4d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace framework::component
