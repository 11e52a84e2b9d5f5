/*
 * Builds triangle meshes from simple solids, appending positions, normals, texture coordinates and
 * indices to one chosen part. A Transform is composed first; each shape method then passes its
 * points in local coordinates through addVertex, which applies that Transform, and joins the
 * returned indices with addTriangle. Cylinder and sphere are profiles handed to lathe, while the
 * other solids lay out their own vertices. Each shape method returns the part's vertex count from
 * before it began, so its vertices run from that index to the end of the list. Triangles are wound
 * counter-clockwise seen from the side the normal points to.
 */
#include "tools/models/Mesh.h"

#include <algorithm>
#include <cmath>

namespace tools::mesh {

namespace {
constexpr float kTwoPi = 6.2831853f;
}

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector has no direction, so it becomes +y instead of dividing by zero. Lathe rings whose
// neighbouring points coincide and prism edges of no length end up here.
Vec3 normalize(Vec3 a) {
  const float l = std::sqrt(dot(a, a));
  return l > 0 ? a * (1.0f / l) : Vec3{0, 1, 0};
}

// Multiplying from the left makes steps act in the order they are called. With scale(2, 2, 2) then
// move(1, 0, 0) the point (1, 0, 0) lands at x = 3; with the move first it lands at x = 4, because
// the earlier move is scaled too.
void Transform::apply(const std::array<float, 9>& r) {
  // New linear part = r * m; the move is rotated too.
  std::array<float, 9> out{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      out[i * 3 + j] = r[i * 3] * m_M[j] + r[i * 3 + 1] * m_M[3 + j] + r[i * 3 + 2] * m_M[6 + j];
  m_M = out;
  m_T = {r[0] * m_T.x + r[1] * m_T.y + r[2] * m_T.z, r[3] * m_T.x + r[4] * m_T.y + r[5] * m_T.z,
         r[6] * m_T.x + r[7] * m_T.y + r[8] * m_T.z};
}

Transform& Transform::scale(float x, float y, float z) {
  apply({x, 0, 0, 0, y, 0, 0, 0, z});
  return *this;
}
// Angles are in radians. A positive quarter turn takes +y to +z here, +z to +x in rotY and +x to
// +y in rotZ.
Transform& Transform::rotX(float a) {
  const float c = std::cos(a), s = std::sin(a);
  apply({1, 0, 0, 0, c, -s, 0, s, c});
  return *this;
}
Transform& Transform::rotY(float a) {
  const float c = std::cos(a), s = std::sin(a);
  apply({c, 0, s, 0, 1, 0, -s, 0, c});
  return *this;
}
Transform& Transform::rotZ(float a) {
  const float c = std::cos(a), s = std::sin(a);
  apply({c, -s, 0, s, c, 0, 0, 0, 1});
  return *this;
}
Transform& Transform::move(float x, float y, float z) {
  m_T = m_T + Vec3{x, y, z};
  return *this;
}

Vec3 Transform::point(Vec3 p) const {
  return {m_M[0] * p.x + m_M[1] * p.y + m_M[2] * p.z + m_T.x,
          m_M[3] * p.x + m_M[4] * p.y + m_M[5] * p.z + m_T.y,
          m_M[6] * p.x + m_M[7] * p.y + m_M[8] * p.z + m_T.z};
}

// Normals can't go through point(): they must ignore the move and stay perpendicular under uneven
// scaling. With scale(2, 1, 1) the cofactors are the diagonal (1, 2, 2), so (1, 1, 0) becomes (1,
// 2, 0) before normalising.
Vec3 Transform::normal(Vec3 n) const {
  // Inverse transpose through the cofactor matrix (the determinant's sign
  // matters, its size does not, as the result is normalised).
  const auto& m = m_M;
  const float c00 = m[4] * m[8] - m[5] * m[7], c01 = m[5] * m[6] - m[3] * m[8], c02 = m[3] * m[7] - m[4] * m[6];
  const float c10 = m[2] * m[7] - m[1] * m[8], c11 = m[0] * m[8] - m[2] * m[6], c12 = m[1] * m[6] - m[0] * m[7];
  const float c20 = m[1] * m[5] - m[2] * m[4], c21 = m[2] * m[3] - m[0] * m[5], c22 = m[0] * m[4] - m[1] * m[3];
  const float det = m[0] * c00 + m[1] * c01 + m[2] * c02;
  const Vec3 r{c00 * n.x + c01 * n.y + c02 * n.z, c10 * n.x + c11 * n.y + c12 * n.z,
               c20 * n.x + c21 * n.y + c22 * n.z};
  // A mirroring transform has a negative determinant, which leaves the cofactor result pointing
  // inward. For scale(-1, 1, 1) the diagonal is (1, -1, -1), and the flip makes it (-1, 1, 1).
  return normalize(det < 0 ? r * -1.0f : r);
}

// The parts are counted from m_Looks, as the parameter has already been moved from. This relies on
// m_Looks being declared before m_Parts in the class.
Mesh::Mesh(std::vector<Look> looks) : m_Looks(std::move(looks)), m_Parts(m_Looks.size()) {}

// The index returned counts within this part only, so it must not be used in a triangle of another
// part. The part number is not checked.
unsigned Mesh::addVertex(size_t part, const Transform& t, Vec3 p, Vec3 n, float u, float v) {
  m_Parts[part].vertices.push_back({t.point(p), t.normal(n), u, v});
  return static_cast<unsigned>(m_Parts[part].vertices.size() - 1);
}

void Mesh::addTriangle(size_t part, unsigned a, unsigned b, unsigned c) {
  auto& idx = m_Parts[part].indices;
  idx.push_back(a);
  idx.push_back(b);
  idx.push_back(c);
}

// A unit cube centred on the origin. Faces share no vertices, since each corner needs a different
// normal per face: 24 vertices and 12 triangles.
unsigned Mesh::box(size_t part, const Transform& t, float uvScale) {
  const unsigned first = vertexCount(part);
  struct Face {
    Vec3 n, u, v;
  };
  // In each row u cross v equals n. That keeps the corner order below counter-clockwise from
  // outside, so a changed axis needs its partner changed too.
  const Face faces[] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  for (const Face& f : faces) {
    const Vec3 c = f.n * 0.5f;
    unsigned q[4];
    const float su[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, sv[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    for (int k = 0; k < 4; ++k)
      q[k] = addVertex(part, t, c + f.u * su[k] + f.v * sv[k], f.n, (su[k] + 0.5f) * uvScale,
                       (0.5f - sv[k]) * uvScale);
    addTriangle(part, q[0], q[1], q[2]);
    addTriangle(part, q[0], q[2], q[3]);
  }
  return first;
}

// Stands on y = 0 and reaches y = 1, with radius r0 at the bottom and r1 at the top.
unsigned Mesh::cylinder(size_t part, const Transform& t, float r0, float r1, int seg, bool caps,
                        float uRepeat) {
  const unsigned first = lathe(part, t, {{r0, 0.0f}, {r1, 1.0f}}, seg, uRepeat);
  if (!caps) return first;
  for (int end = 0; end < 2; ++end) {
    const float y = static_cast<float>(end), r = end ? r1 : r0;
    // A cone's tip has no cap to close.
    if (r <= 0) continue;
    const Vec3 n{0, end ? 1.0f : -1.0f, 0};
    const unsigned centre = addVertex(part, t, {0, y, 0}, n, 0.5f, 0.5f);
    for (int i = 0; i < seg; ++i) {
      const float a0 = kTwoPi * i / seg, a1 = kTwoPi * (i + 1) / seg;
      const unsigned p0 = addVertex(part, t, {r * std::cos(a0), y, r * std::sin(a0)}, n,
                                    0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0));
      const unsigned p1 = addVertex(part, t, {r * std::cos(a1), y, r * std::sin(a1)}, n,
                                    0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1));
      // Angles run from +x towards +z, which is clockwise seen from above, so the top cap swaps
      // the two rim points to face up.
      if (end) addTriangle(part, centre, p1, p0);
      else addTriangle(part, centre, p0, p1);
    }
  }
  return first;
}

unsigned Mesh::disc(size_t part, const Transform& t, float r, int seg) {
  const unsigned first = vertexCount(part);
  const Vec3 n{0, 1, 0};
  const unsigned centre = addVertex(part, t, {0, 0, 0}, n, 0.5f, 0.5f);
  for (int i = 0; i <= seg; ++i) {
    const float ang = kTwoPi * i / seg;
    addVertex(part, t, {r * std::cos(ang), 0, r * std::sin(ang)}, n, 0.5f + 0.5f * std::cos(ang),
              0.5f + 0.5f * std::sin(ang));
  }
  // Rim point i sits at centre + 1 + i. The rim holds seg + 1 points, so the last triangle needs
  // no wrap-around.
  for (int i = 0; i < seg; ++i) addTriangle(part, centre, centre + 2 + i, centre + 1 + i);
  return first;
}

// Turns a profile of (radius, y) pairs around the y axis. List the points from bottom to top along
// the outside: the reverse order turns both normals and faces inward.
unsigned Mesh::lathe(size_t part, const Transform& t, const std::vector<std::pair<float, float>>& prof,
                     int seg, float uRepeat) {
  const unsigned first = vertexCount(part);
  // Normals from the profile's slope, per ring.
  const size_t n = prof.size();
  float length = 0;
  std::vector<float> along(n, 0.0f);
  // Distance along the profile spreads the texture evenly: heights 0, 3 and 4 at one radius get v
  // = 1, 0.25 and 0.
  for (size_t k = 1; k < n; ++k) {
    length += std::hypot(prof[k].first - prof[k - 1].first, prof[k].second - prof[k - 1].second);
    along[k] = length;
  }
  for (size_t k = 0; k < n; ++k) {
    // The slope is taken between both neighbours, which smooths corners. Giving a point twice
    // makes a sharp edge, as each copy then sees only the slope on its own side.
    const auto& a = prof[k == 0 ? 0 : k - 1];
    const auto& b = prof[k + 1 < n ? k + 1 : n - 1];
    const float dr = b.first - a.first, dy = b.second - a.second;
    // The ring's first position is repeated at the end with u = uRepeat; sharing one vertex would
    // squeeze the whole texture backwards into the last segment.
    for (int i = 0; i <= seg; ++i) {
      const float ang = kTwoPi * i / seg;
      const float c = std::cos(ang), s = std::sin(ang);
      const Vec3 normal = normalize({dy * c, -dr, dy * s});
      addVertex(part, t, {prof[k].first * c, prof[k].second, prof[k].first * s}, normal,
                uRepeat * i / seg, length > 0 ? 1.0f - along[k] / length : 0.0f);
    }
  }
  const unsigned row = static_cast<unsigned>(seg + 1);
  // Written as k + 1 < n because n - 1 would wrap round for an empty profile.
  for (size_t k = 0; k + 1 < n; ++k)
    for (int i = 0; i < seg; ++i) {
      const unsigned a = first + static_cast<unsigned>(k) * row + i, b = a + 1, c = a + row, d = c + 1;
      // Seen from outside, going round the y axis the quad a-b-d-c runs clockwise in
      // x-z, so the front face is a, c, b.
      addTriangle(part, a, c, b);
      addTriangle(part, b, c, d);
    }
  return first;
}

// Radius 1, centred on the origin. The quads touching a pole have one side of almost no length.
unsigned Mesh::sphere(size_t part, const Transform& t, int seg, int rings, float uRepeat) {
  std::vector<std::pair<float, float>> prof;
  for (int k = 0; k <= rings; ++k) {
    const float phi = 3.14159265f * k / rings;  // from the bottom pole up
    prof.push_back({std::sin(phi), -std::cos(phi)});
  }
  return lathe(part, t, prof, seg, uRepeat);
}

// The ring lies in the x-z plane: R reaches from the centre to the middle of the tube, r is the
// tube's own radius. The texture repeats four times around the ring.
unsigned Mesh::torus(size_t part, const Transform& t, float R, float r, int seg, int sides) {
  const unsigned first = vertexCount(part);
  for (int i = 0; i <= seg; ++i) {
    const float a = kTwoPi * i / seg;
    for (int j = 0; j <= sides; ++j) {
      const float b = kTwoPi * j / sides;
      const Vec3 n{std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a)};
      const Vec3 p{(R + r * std::cos(b)) * std::cos(a), r * std::sin(b), (R + r * std::cos(b)) * std::sin(a)};
      addVertex(part, t, p, n, static_cast<float>(i) / seg * 4.0f, static_cast<float>(j) / sides);
    }
  }
  const unsigned row = static_cast<unsigned>(sides + 1);
  for (int i = 0; i < seg; ++i)
    for (int j = 0; j < sides; ++j) {
      // Here a + 1 steps around the tube and a + row along the ring, the other way about from
      // lathe, hence the different corner order.
      const unsigned a = first + i * row + j, b = a + 1, c = a + row, d = c + 1;
      addTriangle(part, a, b, c);
      addTriangle(part, b, d, c);
    }
  return first;
}

// A flat unit square in the x-z plane, made twice with opposite normals and windings so that both
// sides are lit and seen.
unsigned Mesh::leaf(size_t part, const Transform& t) {
  const unsigned first = vertexCount(part);
  for (int side = 0; side < 2; ++side) {
    const Vec3 n{0, side ? -1.0f : 1.0f, 0};
    const unsigned a = addVertex(part, t, {-0.5f, 0, -0.5f}, n, 0, 0);
    const unsigned b = addVertex(part, t, {0.5f, 0, -0.5f}, n, 1, 0);
    const unsigned c = addVertex(part, t, {0.5f, 0, 0.5f}, n, 1, 1);
    const unsigned d = addVertex(part, t, {-0.5f, 0, 0.5f}, n, 0, 1);
    if (side) {
      addTriangle(part, a, b, c);
      addTriangle(part, a, c, d);
    } else {
      addTriangle(part, a, c, b);
      addTriangle(part, a, d, c);
    }
  }
  return first;
}

// Extrudes an x-y outline from z = -0.5 to 0.5. The points must run counter-clockwise seen from
// +z, or the normals and faces turn inward.
unsigned Mesh::prism(size_t part, const Transform& t, const std::vector<std::pair<float, float>>& o,
                     float uvScale) {
  const unsigned first = vertexCount(part);
  const size_t n = o.size();
  // Caps: a fan (the outlines used here are convex or star-shaped from the first point).
  for (int end = 0; end < 2; ++end) {
    const float z = end ? 0.5f : -0.5f;
    const Vec3 nn{0, 0, end ? 1.0f : -1.0f};
    std::vector<unsigned> ids;
    for (const auto& p : o) ids.push_back(addVertex(part, t, {p.first, p.second, z}, nn, p.first * uvScale, -p.second * uvScale));
    for (size_t k = 1; k + 1 < n; ++k) {
      if (end) addTriangle(part, ids[0], ids[k], ids[k + 1]);
      else addTriangle(part, ids[0], ids[k + 1], ids[k]);
    }
  }
  float along = 0;
  for (size_t k = 0; k < n; ++k) {
    const auto& a = o[k];
    // The modulo closes the outline from the last point to the first, so the first must not be
    // repeated at the end.
    const auto& b = o[(k + 1) % n];
    const float len = std::hypot(b.first - a.first, b.second - a.second);
    // The edge turned a quarter clockwise points outward: a bottom edge along (1, 0) gives (0,
    // -1). Four vertices per side keep the edges sharp.
    const Vec3 nn = normalize({b.second - a.second, -(b.first - a.first), 0});
    const unsigned p0 = addVertex(part, t, {a.first, a.second, -0.5f}, nn, along * uvScale, 0);
    const unsigned p1 = addVertex(part, t, {b.first, b.second, -0.5f}, nn, (along + len) * uvScale, 0);
    const unsigned p2 = addVertex(part, t, {b.first, b.second, 0.5f}, nn, (along + len) * uvScale, uvScale);
    const unsigned p3 = addVertex(part, t, {a.first, a.second, 0.5f}, nn, along * uvScale, uvScale);
    addTriangle(part, p0, p1, p2);
    addTriangle(part, p0, p2, p3);
    along += len;
  }
  return first;
}

// Without vertices lo stays above hi, which a caller can test for.
void Mesh::bounds(Vec3& lo, Vec3& hi) const {
  lo = {1e9f, 1e9f, 1e9f};
  hi = {-1e9f, -1e9f, -1e9f};
  for (const Part& p : m_Parts)
    for (const Vertex& v : p.vertices) {
      lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y), std::min(lo.z, v.pos.z)};
      hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y), std::max(hi.z, v.pos.z)};
    }
}

// Normals stay as they are, since a shift does not turn them.
void Mesh::translate(Vec3 d) {
  for (Part& p : m_Parts)
    for (Vertex& v : p.vertices) v.pos = v.pos + d;
}

}  // namespace tools::mesh
