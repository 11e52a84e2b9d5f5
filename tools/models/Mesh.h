#pragma once
// A small mesh builder for the model generator: primitives placed by a
// transform into numbered parts. Part i becomes material layer i of the
// model (one mesh buffer per part, in order), which is how the game's model
// table dresses each layer.
//
// Space: right-handed, y up, counter-clockwise front faces (the OBJ
// convention); the B3D writer converts to the engine's left-handed space.
// Texture coordinates: v counts down from the picture's top row (the
// engine's way), so a side's v falls going up; the OBJ writer converts.

#include <array>
#include <string>
#include <vector>

namespace tools::mesh {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float s);
Vec3 cross(Vec3 a, Vec3 b);
float dot(Vec3 a, Vec3 b);
Vec3 normalize(Vec3 a);

// Affine transform: scale, then rotations in call order, then the move.
class Transform {
 public:
  Transform& scale(float x, float y, float z);
  Transform& scale(float s) { return scale(s, s, s); }
  Transform& rotX(float radians);
  Transform& rotY(float radians);
  Transform& rotZ(float radians);
  Transform& move(float x, float y, float z);
  Vec3 point(Vec3 p) const;
  Vec3 normal(Vec3 n) const;  // by the inverse transpose, normalised

 private:
  void apply(const std::array<float, 9>& m);
  std::array<float, 9> m_M{1, 0, 0, 0, 1, 0, 0, 0, 1};
  Vec3 m_T;
};

struct Vertex {
  Vec3 pos;
  Vec3 normal;
  float u = 0, v = 0;
};

struct Part {
  std::vector<Vertex> vertices;
  std::vector<unsigned> indices;  // triangles, counter-clockwise
};

// What the OBJ's material library (and the B3D brushes) give each part.
struct Look {
  std::string name;     // material name
  std::string texture;  // asset path such as "media/metal.jpg"; may be empty
  float r = 1, g = 1, b = 1;
};

class Mesh {
 public:
  explicit Mesh(std::vector<Look> looks);
  size_t partCount() const { return m_Parts.size(); }
  const Part& part(size_t i) const { return m_Parts[i]; }
  Part& part(size_t i) { return m_Parts[i]; }
  const Look& look(size_t i) const { return m_Looks[i]; }

  // Each primitive returns the index of its first vertex in the part, so
  // that animated models can hand a range of vertices to a bone.
  // Unit cube centred at the origin, uv per face scaled by uvScale.
  unsigned box(size_t part, const Transform& t, float uvScale = 1.0f);
  // Frustum along +y from y = 0 to 1 with radii r0 (bottom) and r1 (top).
  unsigned cylinder(size_t part, const Transform& t, float r0, float r1, int segments,
                    bool caps = true, float uRepeat = 1.0f);
  // Unit sphere (radius 1) with `segments` around and `rings` from pole to pole.
  unsigned sphere(size_t part, const Transform& t, int segments, int rings, float uRepeat = 1.0f);
  // A one-sided disc of radius r at y = 0 facing +y.
  unsigned disc(size_t part, const Transform& t, float r, int segments);
  // Surface of revolution about y of the profile (radius, height) pairs,
  // listed bottom to top.
  unsigned lathe(size_t part, const Transform& t, const std::vector<std::pair<float, float>>& profile,
                 int segments, float uRepeat = 1.0f);
  // Ring of radius R and tube radius r in the xz plane.
  unsigned torus(size_t part, const Transform& t, float R, float r, int segments, int sides);
  // A flat, double-sided quad (two faces) spanning x -0.5..0.5, z -0.5..0.5, at y = 0.
  unsigned leaf(size_t part, const Transform& t);
  // Extruded polygon: the outline (x, y) counter-clockwise, from z = -0.5 to 0.5.
  unsigned prism(size_t part, const Transform& t, const std::vector<std::pair<float, float>>& outline,
                 float uvScale = 1.0f);

  unsigned vertexCount(size_t part) const {
    return static_cast<unsigned>(m_Parts[part].vertices.size());
  }
  // Axis-aligned bounds over all parts.
  void bounds(Vec3& lo, Vec3& hi) const;
  // Moves every vertex (e.g. to centre an item on its origin).
  void translate(Vec3 d);

 private:
  unsigned addVertex(size_t part, const Transform& t, Vec3 p, Vec3 n, float u, float v);
  void addTriangle(size_t part, unsigned a, unsigned b, unsigned c);
  std::vector<Look> m_Looks;
  std::vector<Part> m_Parts;
};

}  // namespace tools::mesh
