#pragma once
// The game's own mesh records, built before a mesh goes to the rendering or
// the physics engine. GrelkMesh welds coincident vertices and smooths their
// normals as triangles are added (vertices + indices: what the renderer
// draws) and keeps the triangles as given beside them (what physics gets).
// A mesh belongs to the one thread that fills it until it is handed on.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/math/GrelkVector.h"

namespace framework {

struct MeshVertex {
  using Vector = GrelkVector<4, double, 0>;

  MeshVertex() = default;
  MeshVertex(const Vector& position, const Vector& texCoords) : m_Position(position), m_TexCoords(texCoords) {}
  // From a position whose fourth component carries the blend value.
  static MeshVertex fromBlendedPosition(const Vector& blendedPosition, const Vector& texCoords) {
    MeshVertex v(Vector(blendedPosition.x, blendedPosition.y, blendedPosition.z, 0.0), texCoords);
    v.m_Blend = blendedPosition.w;
    return v;
  }

  Vector m_Position;
  Vector m_Normal;
  Vector m_TexCoords;   // u, v, 0, 0
  Vector m_TexCoords2;  // second set, from engine vertices that carry one
  double m_Blend = 1.0;  // vertex alpha = blend x 255
};

struct MeshTriangle {
  MeshTriangle() = default;
  MeshTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) : m_Vertex{a, b, c} {}
  MeshVertex m_Vertex[3];
};

// (v1 - v0) x (v2 - v0), not normalised, w = 0.
GrelkVector<4, double, 0> triangleNormal(const MeshTriangle& triangle);
// True when the direction and the vertex's stored normal are less than 30
// degrees apart, or either has no length.
bool withinSmoothingAngle(const GrelkVector<4, double, 0>& direction, const MeshVertex& vertex);

class GrelkMesh {
 public:
  // Adds one triangle, welding each corner to a stored vertex at the same
  // position (within 1e-9 in all four components; a NaN x, y or z matches
  // nothing) whose normal is within the smoothing angle of the face normal.
  void addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);
  // Replaces the triangle list with the triangles of the indexed form.
  void buildTriangleList();

  void addVertex(const MeshVertex& vertex) { m_Vertices.push_back(vertex); }
  void addVertex(const MeshVertex& vertex, const GrelkVector<4, double, 0>& normal);
  void addIndex(int index) { m_Indices.push_back(index); }

  int getVertexCount() const { return static_cast<int>(m_Vertices.size()); }
  int getIndexCount() const { return static_cast<int>(m_Indices.size()); }

  const std::vector<MeshVertex>& getVertices() const { return m_Vertices; }
  const std::vector<int>& getIndices() const { return m_Indices; }
  const std::vector<MeshTriangle>& getTriangles() const { return m_Triangles; }

  std::vector<MeshVertex> m_Vertices;
  std::vector<int> m_Indices;
  std::vector<MeshTriangle> m_Triangles;

 private:
  // Stored vertices by position cell, so that welding looks at the few
  // vertices near a corner instead of every vertex (a chunk's mesh is built
  // in time linear in its triangles). Vertices are indexed lazily, so any
  // way of appending them is seen. Positions that do not fit a cell (not
  // finite, or huge) are kept apart and compared one by one.
  struct CellHash {
    std::size_t operator()(const std::array<std::int64_t, 3>& cell) const;
  };
  void indexNewVertices();
  void collectCandidates(const GrelkVector<4, double, 0>& position, std::vector<int>& out) const;
  std::unordered_map<std::array<std::int64_t, 3>, std::vector<int>, CellHash> m_Cells;
  std::vector<int> m_Unhashed;
  std::size_t m_IndexedCount = 0;
  // The candidates of the triangle being added; kept so that adding a
  // triangle allocates nothing once the mesh has grown.
  std::vector<int> m_Candidates;
};

class GrelkMeshCollection {
 public:
  virtual ~GrelkMeshCollection() = default;
  void addMesh(const std::shared_ptr<GrelkMesh>& mesh) { m_Meshes.push_back(mesh); }
  // One new mesh of all meshes, later indices offset by the vertices before
  // them; empty when there are no vertices or no indices.
  std::shared_ptr<GrelkMesh> merge() const;
  const std::vector<std::shared_ptr<GrelkMesh>>& getMeshes() const { return m_Meshes; }

 private:
  std::vector<std::shared_ptr<GrelkMesh>> m_Meshes;
};

}  // namespace framework
