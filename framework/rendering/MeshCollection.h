#pragma once
// The game's own mesh records, built before a mesh goes to the rendering or
// the physics engine. GrelkMesh welds coincident vertices and smooths their
// normals as triangles are added (vertices + indices: what the renderer
// draws) and keeps the triangles as given beside them (what physics gets).
// A mesh belongs to the one thread that fills it until it is handed on.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/math/GrelkVector.h"

namespace framework {

// One set of texture coordinates: u in x, v in y. Two numbers, not a
// four-component vector: a large mesh's welding streams its vertices
// through memory, and every byte of the record counts there.
struct TextureCoordinates {
  double x = 0.0, y = 0.0;

  constexpr TextureCoordinates() = default;
  constexpr TextureCoordinates(double u, double v) : x(u), y(v) {}
  // The first two components of a vector (u, v, 0, 0).
  constexpr explicit TextureCoordinates(const GrelkVector<4, double, 0>& uv) : x(uv.x), y(uv.y) {}

  constexpr bool operator==(const TextureCoordinates& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const TextureCoordinates& o) const { return !(*this == o); }
};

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
  TextureCoordinates m_TexCoords;
  TextureCoordinates m_TexCoords2;  // second set, from engine vertices that carry one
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
  // The same welding into the vertices and indices, leaving the triangle
  // list as it is: for owners that keep the triangles as given in a smaller
  // form of their own (a 408-byte record per triangle is most of the memory
  // a large mesh streams through).
  void weldTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);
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

  // Empties the three lists and the welding lookup but keeps their memory,
  // so that a mesh filled again and again (one per material of every chunk)
  // stops allocating once it has grown.
  void clear();

 private:
  // Stored vertices by position cell, so that welding looks at the few
  // vertices near a corner instead of every vertex (a chunk's mesh is built
  // in time linear in its triangles). Vertices are indexed lazily, so any
  // way of appending them is seen. A position with a NaN x, y or z welds to
  // nothing and stays out of the lookup.
  //
  // The lookup is one flat table (open addressing, linear probing, at most
  // half full) of cells, each naming its first and last stored vertex; the
  // vertices of a cell are chained in storing order through m_NextInCell.
  // A slot is known by a 32-bit tag of its cell's hash: should two cells
  // ever meet under one tag they share a chain, which only adds candidates
  // (each is still compared by position). The table is never rehashed,
  // only indexed afresh from the vertices, so shared chains stay whole.
  //
  // Which slots are in use is kept apart, one bit per slot: a corner at a
  // new position (most corners of a large mesh) learns that from a bitmap
  // small enough to stay in the first-level cache, instead of reading a
  // table line that was last touched by the previous mesh and has long
  // left the cache. Emptying the table is clearing that bitmap.
  struct Cell {
    std::uint32_t tag;
    int first;
    int last;
  };
  // Empties the lookup, with slots for four times this many vertices.
  void restartIndex(std::size_t vertices);
  void indexNewVertices();
  void indexVertex(int index);
  // The first stored vertex, in storing order, that the corner welds to
  // (position within the weld distance, normal within the smoothing angle
  // of the face normal n), or -1.
  int findWeld(const GrelkVector<4, double, 0>& position, const GrelkVector<4, double, 0>& n) const;
  // The same within one cell, for a match stored before `best` (any when
  // best is -1); best when there is none.
  int firstWeldInCell(const std::int64_t (&key)[3], const GrelkVector<4, double, 0>& position,
                      const GrelkVector<4, double, 0>& n, int best) const;
  int findWeldNearBorder(const std::int64_t (&low)[3], const std::int64_t (&high)[3],
                         const GrelkVector<4, double, 0>& position, const GrelkVector<4, double, 0>& n) const;
  const Cell* findCell(const std::int64_t (&key)[3], std::uint64_t hash) const;
  bool inUse(std::size_t slot) const { return (m_InUse[slot >> 6] >> (slot & 63)) & 1u; }
  std::vector<Cell> m_Cells;   // its first m_CellCount slots are the table
  std::vector<std::uint64_t> m_InUse;  // per slot of the table: in use
  std::size_t m_CellCount = 0;  // a power of two
  std::size_t m_UsedCells = 0;
  std::vector<int> m_NextInCell;  // per vertex: the next in its cell, or -1
  std::size_t m_IndexedCount = 0;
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
