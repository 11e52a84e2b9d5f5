#pragma once
// Collects the triangles of one chunk mesh per material.
//
// Meshbuilder: material id -> BuilderImpl, iterated in ascending id.
// BuilderImpl: one material's welded mesh (framework::GrelkMesh) and its
// material handle. The indexed vertices become one engine mesh buffer per
// id; the triangles as given become the collision mesh.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/math/GrelkVector.h"
#include "framework/rendering/MeshCollection.h"
#include "game/scene/MeshBufferSource.h"

namespace framework {
class Material;
}
namespace irr {
namespace video {
struct S3DVertex;
}
namespace scene {
struct SMesh;
template <class T>
class CMeshBuffer;
}  // namespace scene
}  // namespace irr
class btTriangleMesh;
class btVector3;

namespace grelk {

using framework::Vector4d;

// Adds triangles to a btTriangleMesh with the result of Bullet's own
// duplicate removal (addTriangle(a, b, c, true)): the same vertices in the
// same order and the same indices. Bullet finds a duplicate by searching
// every stored vertex, which makes a mesh cost the square of its size; this
// finds the earlier vertices that can be duplicates through a hash of their
// positions. Vertices already in the mesh count as stored; while a welder
// is in use, the mesh takes triangles only through it.
class CollisionMeshWelder {
 public:
  explicit CollisionMeshWelder(btTriangleMesh& mesh);
  // Room for this many more vertices in the lookup.
  void reserve(std::size_t vertices);
  void addTriangle(const btVector3& a, const btVector3& b, const btVector3& c);

  // The same for triangles whose corners a render mesh has welded already:
  // `renderCorner` names the render vertex each corner became. A corner at
  // the very floats of the last corner seen at its render vertex has the
  // same stored vertex as that one (the first match in storing order does
  // not change as vertices are appended), so the lookup runs once per
  // render vertex instead of once per corner; a render vertex of -1 or
  // outside the mesh names none, and that corner is looked up (addTriangle
  // names none at all). startRenderMesh forgets the render vertices of the
  // mesh before.
  void startRenderMesh(std::size_t renderVertices);
  void addRenderTriangle(const btVector3 (&corners)[3], const int (&renderCorner)[3]);

 private:
  // One word per coordinate: the bits of the value, or 0 for every value so
  // near zero that Bullet's test may take it for another one.
  using Key = std::array<std::uint32_t, 3>;
  // The stored vertices with one key, in the order they were stored. A
  // table slot whose first is -1 is free.
  struct Chain {
    Key key{};
    int first = -1;
    int last = -1;
  };
  int findOrAddVertex(const btVector3& vertex);
  void remember(int index, const Key& key);
  // The slot of the key, or the free slot where it belongs.
  Chain& slotFor(const Key& key);
  void growTable(std::size_t slots);

  btTriangleMesh& m_Mesh;
  // Bullet's search with a welding distance above 0 is left to Bullet.
  bool m_BulletSearches = false;
  // Per render vertex of the current render mesh: the floats of the last
  // corner looked up there and the stored vertex it found (-1: none yet).
  struct RenderMatch {
    float xyz[3];
    int stored;
  };
  std::vector<RenderMatch> m_RenderMatches;
  // Open addressing with linear probing, never more than half full, so that
  // a chunk's lookup allocates once.
  std::vector<Chain> m_Chains;
  std::size_t m_UsedSlots = 0;
  std::vector<int> m_Next;  // per stored vertex: the next one with its key, or -1
};

// A triangle's corner positions as a builder was given them, in the single
// precision of the physics engine: what the collision mesh is built from,
// and all of it (the conversion happens once, when the triangle comes in).
// 36 bytes a triangle, against 96 for the positions in doubles: at tens of
// thousands of triangles the kept triangles are a large part of the memory
// a fill streams through.
struct GivenCorner {
  float x, y, z;
  // x, y and z of a position, each rounded to the nearest float.
  static GivenCorner of(const Vector4d& position) {
    return {static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z)};
  }
};
struct GivenTriangle {
  GivenCorner corner[3];
};

class BuilderImpl {
 public:
  virtual ~BuilderImpl() = default;

  // No triangles and no material; the mesh keeps its memory.
  void clear();
  // No triangles; the material stays.
  void clearTriangles();

  // Corners with texture coordinates a (0, 0), b (1, 1), c (1, 0), blend 1.0
  // and the positions as given (w included).
  void addTriangle(const Vector4d& a, const Vector4d& b, const Vector4d& c);
  // The same with each corner's blend taken from its position's w (which
  // becomes 0).
  void addBlendedTriangle(const Vector4d& a, const Vector4d& b, const Vector4d& c);
  // Every stored triangle as floats, duplicate vertices removed as
  // btTriangleMesh::addTriangle(a, b, c, true) removes them.
  void addToTriangleMesh(btTriangleMesh* mesh) const;
  void addToTriangleMesh(CollisionMeshWelder& welder) const;
  // A new engine buffer (reference count 1, the caller drops it): positions,
  // normals and texture coordinates as floats, colour black with alpha
  // trunc(blend x 255), 16-bit indices. Empty when the mesh has no vertex or
  // no index.
  irr::scene::CMeshBuffer<irr::video::S3DVertex>* makeMeshBuffer() const;

  // The welded mesh: vertices and indices (its triangle list stays empty;
  // the triangles as given are getTriangles()).
  const framework::GrelkMesh& getMesh() const { return m_Mesh; }
  const std::vector<GivenTriangle>& getTriangles() const { return m_Triangles; }
  const std::shared_ptr<framework::Material>& getMaterial() const { return m_Material; }
  void setMaterial(const std::shared_ptr<framework::Material>& material) { m_Material = material; }

 private:
  framework::GrelkMesh m_Mesh;
  std::vector<GivenTriangle> m_Triangles;
  std::shared_ptr<framework::Material> m_Material;
};

class Meshbuilder : public MeshBufferSource {
 public:
  Meshbuilder() = default;
  Meshbuilder(const Meshbuilder& other) : m_Builders(other.m_Builders) {}
  Meshbuilder(Meshbuilder&& other) noexcept : m_Builders(std::move(other.m_Builders)) { other.m_Direct = {}; }
  Meshbuilder& operator=(const Meshbuilder& other);
  Meshbuilder& operator=(Meshbuilder&& other) noexcept;
  virtual ~Meshbuilder() = default;

  // No builders, as a new Meshbuilder; their meshes are kept aside with
  // their memory and serve the same ids again, so that a builder refilled
  // for chunk after chunk stops allocating (and the allocator stops giving
  // pages back and faulting them in again).
  void clear();

  // Creates the id's builder when missing and sets its material.
  void setMaterial(int id, const std::shared_ptr<framework::Material>& material);
  // Create the id's builder when missing and add the triangle to it.
  void addTriangle(int id, const Vector4d& a, const Vector4d& b, const Vector4d& c);
  void addBlendedTriangle(int id, const Vector4d& a, const Vector4d& b, const Vector4d& c);

  // Some builder holds at least one vertex.
  bool hasTriangles() const;
  // Clears the map, then one entry per builder.
  void getMaterials(std::map<int, std::shared_ptr<framework::Material>>& out) const override;
  // One buffer per builder in ascending id, empty builders included, so that
  // buffer i belongs to the i-th id.
  void addMeshBuffersTo(irr::scene::SMesh& mesh) const override;
  // Every builder's triangles in ascending id, duplicate vertices removed
  // across all of them (and the vertices the mesh already holds).
  void addToTriangleMesh(btTriangleMesh* mesh) const;

  const std::map<int, BuilderImpl>& getBuilders() const { return m_Builders; }

 private:
  // The id's builder, created (from the kept ones when there is one) when
  // missing; one that comes back for anything but its material comes back
  // without one, as a new builder would.
  BuilderImpl& builderFor(int id, bool forMaterial);

  std::map<int, BuilderImpl> m_Builders;
  // Builders of the last fill by id, waiting to serve again (map nodes,
  // moved over without allocating; emptied when they do).
  std::map<int, BuilderImpl> m_Kept;
  // The builders of small ids (every terrain material), found without a
  // map search: chunk meshes look one up per triangle. Map nodes stay put,
  // so the pointers hold until their builder leaves the map; a copy starts
  // with none.
  static constexpr int kDirectIds = 32;
  std::array<BuilderImpl*, kDirectIds> m_Direct{};
};

}  // namespace grelk
