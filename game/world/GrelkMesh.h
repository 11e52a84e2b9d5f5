#pragma once
// An indexed triangle mesh that welds coincident vertices and smooths their
// normals as triangles are added, and keeps the triangles as they were given
// beside it. One per terrain material per chunk: the indexed form becomes
// the rendered mesh, the triangle list the collision mesh.
#include <cstdint>
#include <vector>

#include "game/world/MeshRecords.h"

namespace grelk {

// (v1 - v0) x (v2 - v0), not normalised, w = 0.
Vector4d triangleNormal(const MeshTriangle& triangle);

// Whether a face direction and a stored vertex normal are less than 30
// degrees apart; a zero-length vector on either side always passes.
bool withinSmoothingAngle(const Vector4d& direction, const MeshVertex& vertex);

class GrelkMesh {
 public:
  // Corners within 1e-9 of a stored vertex (all four position components)
  // whose normal passes the smoothing test share that vertex; its normal
  // becomes the normalised sum. Unmatched corners are appended with the face
  // normal. The triangle list gets the corners exactly as passed.
  void addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);

  // Replaces the triangle list with the triangles of the indexed form; a
  // trailing incomplete index triple is ignored.
  void buildTriangleList();

  void addVertex(const MeshVertex& vertex) { m_Vertices.push_back(vertex); }
  void addVertex(const MeshVertex& vertex, const Vector4d& normal);
  void addIndex(std::int32_t index) { m_Indices.push_back(index); }

  int getVertexCount() const { return static_cast<int>(m_Vertices.size()); }
  int getIndexCount() const { return static_cast<int>(m_Indices.size()); }

  const std::vector<MeshVertex>& vertices() const { return m_Vertices; }
  const std::vector<std::int32_t>& indices() const { return m_Indices; }
  const std::vector<MeshTriangle>& triangles() const { return m_Triangles; }

 private:
  std::vector<MeshVertex> m_Vertices;
  std::vector<std::int32_t> m_Indices;
  std::vector<MeshTriangle> m_Triangles;
};

}  // namespace grelk
