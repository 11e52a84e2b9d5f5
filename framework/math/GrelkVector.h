#pragma once
// The value vector of the game: four components x, y, z, w.
//
//   GrelkVector<4, double, 0>  positions, directions, sizes and angles
//                              (w is 0 for positions and directions)
//   GrelkVector<3, double, 0>  the three-component kind some saved keys use;
//                              it still carries four doubles
//   ChunkIndex                 chunk indices: four signed 32-bit integers,
//                              the fourth always 0
//
// N and W only tell kinds apart; every instance stores all four components,
// so the bytes of a vector are its four numbers in order, with no padding.
// Arithmetic on all four components unless a function says otherwise;
// lengths, dot and cross products use x, y and z only.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <type_traits>

namespace framework {

template <int N, typename T, int W>
struct GrelkVector {
  static_assert(std::is_arithmetic<T>::value, "GrelkVector holds numbers");
  using value_type = T;
  static constexpr int dimensions = N;

  T x{}, y{}, z{}, w{};

  constexpr GrelkVector() = default;
  constexpr GrelkVector(T x_, T y_, T z_, T w_ = T()) : x(x_), y(y_), z(z_), w(w_) {}

  // Converts between kinds (for example a chunk index to a double position).
  template <int N2, typename T2, int W2>
  constexpr explicit GrelkVector(const GrelkVector<N2, T2, W2>& other)
      : x(static_cast<T>(other.x)),
        y(static_cast<T>(other.y)),
        z(static_cast<T>(other.z)),
        w(static_cast<T>(other.w)) {}

  // The rendering engine's single-precision three-vector (anything with
  // members X, Y and Z) widened to this type, w = 0. A template, so that the
  // framework needs none of the engine's headers.
  template <typename Vector3>
  static constexpr GrelkVector fromVector3(const Vector3& v) {
    return GrelkVector(static_cast<T>(v.X), static_cast<T>(v.Y), static_cast<T>(v.Z), T());
  }

  constexpr T& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  constexpr const T& operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }

  constexpr GrelkVector operator+(const GrelkVector& o) const {
    return GrelkVector(x + o.x, y + o.y, z + o.z, w + o.w);
  }
  constexpr GrelkVector operator-(const GrelkVector& o) const {
    return GrelkVector(x - o.x, y - o.y, z - o.z, w - o.w);
  }
  constexpr GrelkVector operator-() const { return GrelkVector(-x, -y, -z, -w); }
  constexpr GrelkVector operator*(T s) const { return GrelkVector(x * s, y * s, z * s, w * s); }
  constexpr GrelkVector operator/(T s) const { return GrelkVector(x / s, y / s, z / s, w / s); }
  // Component-wise quotient of x, y and z; w is kept (it is 0 in positions
  // and would otherwise turn into 0/0).
  constexpr GrelkVector operator/(const GrelkVector& o) const {
    return GrelkVector(x / o.x, y / o.y, z / o.z, w);
  }

  GrelkVector& operator+=(const GrelkVector& o) { return *this = *this + o; }
  GrelkVector& operator-=(const GrelkVector& o) { return *this = *this - o; }
  GrelkVector& operator*=(T s) { return *this = *this * s; }
  GrelkVector& operator/=(T s) { return *this = *this / s; }

  constexpr bool operator==(const GrelkVector& o) const {
    return x == o.x && y == o.y && z == o.z && w == o.w;
  }
  constexpr bool operator!=(const GrelkVector& o) const { return !(*this == o); }

  // Orders vectors x first, then y, z, w, so they can key ordered maps.
  constexpr bool operator<(const GrelkVector& o) const {
    if (x != o.x) return x < o.x;
    if (y != o.y) return y < o.y;
    if (z != o.z) return z < o.z;
    return w < o.w;
  }

  constexpr GrelkVector multiplyByInt(int factor) const {
    return GrelkVector(static_cast<T>(x * factor), static_cast<T>(y * factor),
                       static_cast<T>(z * factor), static_cast<T>(w * factor));
  }
  constexpr GrelkVector multiplyComponentwise(const GrelkVector& o) const {
    return GrelkVector(x * o.x, y * o.y, z * o.z, w * o.w);
  }

  constexpr double dot(const GrelkVector& o) const {
    return double(x) * o.x + double(y) * o.y + double(z) * o.z;
  }
  constexpr double lengthSquared() const { return dot(*this); }
  double length() const { return std::sqrt(lengthSquared()); }
  double distance(const GrelkVector& o) const { return (*this - o).length(); }
  constexpr double distanceSquared(const GrelkVector& o) const { return (*this - o).lengthSquared(); }

  // (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x, 0).
  [[nodiscard]] constexpr GrelkVector cross(const GrelkVector& b) const {
    return GrelkVector(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x, T());
  }

  // x, y and z scaled to length 1, w kept; a zero vector comes back as it is.
  // Returns the result; the vector itself does not change.
  [[nodiscard]] GrelkVector normalize() const {
    static_assert(std::is_floating_point<T>::value, "only real vectors normalise");
    const double len = length();
    if (len == 0.0) return *this;
    const double inv = 1.0 / len;
    return GrelkVector(static_cast<T>(x * inv), static_cast<T>(y * inv), static_cast<T>(z * inv), w);
  }

  // This vector holds three angles in degrees about x, y and z; returns v's
  // x, y, z turned by R = Rz * Ry * Rx, with w = 0. The facing of an entity
  // is (0, 0, 1) turned by its orientation angles.
  [[nodiscard]] GrelkVector rotateByEulerDegrees(const GrelkVector& v) const {
    static_assert(std::is_floating_point<T>::value, "only real vectors rotate");
    constexpr double degreesToRadians = 0.017453292519943295;
    const double rx = double(x) * degreesToRadians;
    const double ry = double(y) * degreesToRadians;
    const double rz = double(z) * degreesToRadians;
    const double cx = std::cos(rx), sx = std::sin(rx);
    const double cy = std::cos(ry), sy = std::sin(ry);
    const double cz = std::cos(rz), sz = std::sin(rz);
    const double a = v.x, b = v.y, c = v.z;
    return GrelkVector(static_cast<T>(cz * cy * a + (cz * sy * sx - sz * cx) * b + (cz * sy * cx + sz * sx) * c),
                       static_cast<T>(sz * cy * a + (sz * sy * sx + cz * cx) * b + (sz * sy * cx - cz * sx) * c),
                       static_cast<T>(-sy * a + cy * sx * b + cy * cx * c), T());
  }
};

// The scalar takes no part in deduction, so 2 * v works for a double vector.
template <int N, typename T, int W>
constexpr GrelkVector<N, T, W> operator*(typename std::common_type<T>::type s,
                                         const GrelkVector<N, T, W>& v) {
  return v * s;
}

// Log form: "[x,y,z]" in the stream's default number format, no blanks.
template <int N, typename T, int W>
std::ostream& operator<<(std::ostream& out, const GrelkVector<N, T, W>& v) {
  return out << '[' << v.x << ',' << v.y << ',' << v.z << ']';
}

using Vector4d = GrelkVector<4, double, 0>;
using Vector3d = GrelkVector<3, double, 0>;
// A chunk index: x, y, z and a fourth word that is always 0, each a signed
// 32-bit integer (in files, messages and map keys alike).
using ChunkIndex = GrelkVector<4, std::int32_t, 10>;

static_assert(sizeof(Vector4d) == 32, "four doubles, no padding");
static_assert(sizeof(Vector3d) == 32, "four doubles, no padding");
static_assert(sizeof(ChunkIndex) == 16, "four 32-bit integers, no padding");
static_assert(std::is_trivially_copyable<Vector4d>::value, "copied as raw bytes");

}  // namespace framework
