#pragma once
// The rotation value of the game: four doubles x, y, z, w, the identity
// being (0, 0, 0, 1). Saved and sent as its four numbers in that order.
#include <cmath>
#include <ostream>
#include <type_traits>

namespace framework {
namespace math {

struct GrelkQuaternion {
  double x = 0.0, y = 0.0, z = 0.0, w = 1.0;

  constexpr GrelkQuaternion() = default;
  constexpr GrelkQuaternion(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr GrelkQuaternion identity() { return GrelkQuaternion(); }

  // Rotation by angleRadians about the axis (ax, ay, az); a zero axis gives
  // the identity.
  static GrelkQuaternion fromAxisAngle(double ax, double ay, double az, double angleRadians) {
    const double len = std::sqrt(ax * ax + ay * ay + az * az);
    if (len == 0.0) return GrelkQuaternion();
    const double s = std::sin(angleRadians * 0.5) / len;
    return GrelkQuaternion(ax * s, ay * s, az * s, std::cos(angleRadians * 0.5));
  }

  constexpr bool operator==(const GrelkQuaternion& o) const {
    return x == o.x && y == o.y && z == o.z && w == o.w;
  }
  constexpr bool operator!=(const GrelkQuaternion& o) const { return !(*this == o); }

  // Hamilton product: the rotation o first, then this one.
  constexpr GrelkQuaternion operator*(const GrelkQuaternion& o) const {
    return GrelkQuaternion(w * o.x + x * o.w + y * o.z - z * o.y,
                           w * o.y - x * o.z + y * o.w + z * o.x,
                           w * o.z + x * o.y - y * o.x + z * o.w,
                           w * o.w - x * o.x - y * o.y - z * o.z);
  }

  constexpr GrelkQuaternion conjugate() const { return GrelkQuaternion(-x, -y, -z, w); }
  double length() const { return std::sqrt(x * x + y * y + z * z + w * w); }

  // Unit length; a zero quaternion becomes the identity rather than NaNs.
  GrelkQuaternion normalize() const {
    const double len = length();
    if (len == 0.0) return GrelkQuaternion();
    return GrelkQuaternion(x / len, y / len, z / len, w / len);
  }
};

inline std::ostream& operator<<(std::ostream& out, const GrelkQuaternion& q) {
  return out << '[' << q.x << ',' << q.y << ',' << q.z << ',' << q.w << ']';
}

static_assert(sizeof(GrelkQuaternion) == 32, "four doubles, no padding");
static_assert(std::is_trivially_copyable<GrelkQuaternion>::value, "copied as raw bytes");

}  // namespace math
}  // namespace framework
