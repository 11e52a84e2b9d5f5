#pragma once
// The vertex and triangle records that terrain meshes are made of, before
// they are handed to the rendering or physics engine. Plain doubles, no
// engine types.
#include "framework/GrelkVector.h"

namespace grelk {

using framework::Vector4d;

// Seventeen doubles: position, normal, two sets of texture coordinates
// (u, v, 0, 0) and the blend value that becomes the vertex alpha
// (blend x 255).
struct MeshVertex {
  Vector4d position;
  Vector4d normal;
  Vector4d texture;
  Vector4d texture2;
  double blend = 1.0;

  MeshVertex() = default;
  MeshVertex(const Vector4d& position_, const Vector4d& texture_)
      : position(position_), texture(texture_) {}

  // A position whose w carries the blend value: w moves into the blend and
  // the position's w becomes 0.
  static MeshVertex blended(const Vector4d& positionWithBlend, const Vector4d& texture_) {
    MeshVertex v(Vector4d(positionWithBlend.x, positionWithBlend.y, positionWithBlend.z, 0.0), texture_);
    v.blend = positionWithBlend.w;
    return v;
  }
};

struct MeshTriangle {
  MeshVertex vertices[3];

  MeshTriangle() = default;
  MeshTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) : vertices{a, b, c} {}
  MeshVertex& operator[](int i) { return vertices[i]; }
  const MeshVertex& operator[](int i) const { return vertices[i]; }
};

}  // namespace grelk
