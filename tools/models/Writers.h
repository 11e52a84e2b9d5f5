#pragma once
// Mesh file writers: Wavefront OBJ with its MTL library, and Blitz3D B3D with
// bone animation.

#include <string>
#include <vector>

#include "tools/models/Mesh.h"

namespace tools::mesh {

// Writes "models/x.obj" and "models/x.mtl" (paths relative to the output root).
// Part i is written as group i with material i, so it loads as mesh buffer i.
void writeObj(const Mesh& mesh, const std::string& objPath);

// Rotation as a unit quaternion (w, x, y, z) in the builder's space.
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;
};
Quat axisAngle(Vec3 axis, float radians);

// A bone moves the vertex ranges it owns about its pivot.
struct VertexRange {
  size_t part;
  unsigned first;
  unsigned count;
};
struct BoneKey {
  Quat rotation;
  Vec3 offset;               // added to the pivot
  Vec3 scale{1, 1, 1};
};
struct Bone {
  std::string name;
  Vec3 pivot;
  std::vector<VertexRange> vertices;
  // One per frame, frame 0 first. The engine counts one frame fewer than the
  // keys it reads, so a model that plays frames 0 to N carries N + 2 keys.
  std::vector<BoneKey> keys;
};
struct Animation {
  float fps = 25.0f;
  std::vector<Bone> bones;    // every bone has the same number of keys
};

// Writes a B3D file in the engine's left-handed space: x mirrored, one mesh
// with one triangle set per part, bones as child nodes with weights and keys.
void writeB3d(const Mesh& mesh, const Animation& anim, const std::string& path);

}  // namespace tools::mesh
