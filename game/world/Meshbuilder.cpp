#include "game/world/Meshbuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "framework/math/ThreeWordHash.h"
#include "framework/rendering/IrrlichtInclude.h"

namespace grelk {

namespace {

const Vector4d kTexA(0, 0, 0, 0), kTexB(1, 1, 0, 0), kTexC(1, 0, 0, 0);

irr::core::vector3df toFloat(const Vector4d& v) {
  return irr::core::vector3df(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

// The kept corners are already what Bullet stores: its scalar is a float.
static_assert(sizeof(btScalar) == sizeof(float), "given corners are kept in Bullet's precision");
btVector3 toBullet(const GivenCorner& c) { return btVector3(c.x, c.y, c.z); }

irr::u32 alphaOf(double blend) {
  // Blend values lie in 0..1; anything else is held to the colour range.
  const double alpha = std::isnan(blend) ? 0.0 : std::clamp(blend * 255.0, 0.0, 255.0);
  return static_cast<irr::u32>(alpha);
}

// Bullet takes a vertex for a duplicate of a stored one when the squared
// length of their difference, in btScalar, is at most the mesh's welding
// distance (0 unless a caller sets it). With 0 that holds when every
// coordinate is equal (-0 and +0 alike) or so close that its square
// underflows to 0. Only coordinates nearer zero than 2^-30 can be that close
// without being equal: from there on floats lie at least 2^-54 apart, whose
// square is a normal float, while an underflowing square needs a difference
// below 2^-63 even with denormals flushed. Such coordinates share one key
// word; all others are keyed by their bits. A NaN or infinite coordinate
// makes the difference NaN or infinite, so that vertex matches nothing.
constexpr btScalar kNearZero = btScalar(1.0 / 1073741824.0);  // 2^-30

inline bool neverMatches(const btVector3& v) {
  return !std::isfinite(v.x()) || !std::isfinite(v.y()) || !std::isfinite(v.z());
}

inline std::uint32_t keyWord(btScalar value) {
  if (std::fabs(value) < kNearZero) return 0;
  // Any value at or above 2^-30 has a bit pattern other than 0.
  const float asFloat = static_cast<float>(value);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &asFloat, sizeof bits);
  return bits;
}

// Room for the triangles' indices and about as many vertices as the render
// meshes kept: both weld the same corners, the render meshes split some by
// their normals, so the collision mesh rarely needs more. Sized once
// instead of grown through every power of two.
void reserveCollisionMesh(btTriangleMesh& mesh, CollisionMeshWelder& welder, std::size_t triangles,
                          std::size_t renderVertices) {
  mesh.preallocateIndices(static_cast<int>(3 * triangles));
  mesh.preallocateVertices(static_cast<int>(renderVertices));
  welder.reserve(renderVertices);
}

}  // namespace

// ---------------------------------------------------------------- welding

CollisionMeshWelder::CollisionMeshWelder(btTriangleMesh& mesh) : m_Mesh(mesh) {
  m_BulletSearches = !(mesh.m_weldingThreshold <= btScalar(0));
  if (m_BulletSearches) return;
  // The vertices already stored take part in the search as Bullet's would.
  const btIndexedMesh& part = mesh.getIndexedMeshArray()[0];
  if (part.m_numVertices <= 0 || part.m_vertexBase == nullptr) return;
  reserve(static_cast<std::size_t>(part.m_numVertices));
  for (int i = 0; i < part.m_numVertices; ++i) {
    const auto* xyz = reinterpret_cast<const btScalar*>(part.m_vertexBase + std::size_t(i) * part.m_vertexStride);
    const btVector3 stored(xyz[0], xyz[1], xyz[2]);
    m_Next.push_back(-1);
    if (!neverMatches(stored)) remember(i, {keyWord(stored.x()), keyWord(stored.y()), keyWord(stored.z())});
  }
}

void CollisionMeshWelder::reserve(std::size_t vertices) {
  if (m_BulletSearches) return;
  m_Next.reserve(m_Next.size() + vertices);
  std::size_t slots = std::max<std::size_t>(m_Chains.size(), 16);
  while (slots < 2 * (m_UsedSlots + vertices)) slots *= 2;
  if (slots != m_Chains.size()) growTable(slots);
}

void CollisionMeshWelder::growTable(std::size_t slots) {
  std::vector<Chain> old = std::move(m_Chains);
  m_Chains.assign(slots, Chain{});
  for (const Chain& chain : old) {
    if (chain.first != -1) slotFor(chain.key) = chain;
  }
}

CollisionMeshWelder::Chain& CollisionMeshWelder::slotFor(const Key& key) {
  const std::uint64_t h = framework::hashOfThreeWords(key[0], key[1], key[2]);
  const std::size_t mask = m_Chains.size() - 1;  // the size is a power of two
  for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
    Chain& slot = m_Chains[i];
    if (slot.first == -1 || (slot.key[0] == key[0] && slot.key[1] == key[1] && slot.key[2] == key[2])) return slot;
  }
}

void CollisionMeshWelder::remember(int index, const Key& key) {
  if (2 * (m_UsedSlots + 1) > m_Chains.size()) growTable(std::max<std::size_t>(16, 2 * m_Chains.size()));
  Chain& chain = slotFor(key);
  if (chain.first == -1) {
    chain = Chain{key, index, index};
    ++m_UsedSlots;
    return;
  }
  m_Next[std::size_t(chain.last)] = index;
  chain.last = index;
}

int CollisionMeshWelder::findOrAddVertex(const btVector3& vertex) {
  if (neverMatches(vertex)) {
    m_Next.push_back(-1);
    return m_Mesh.findOrAddVertex(vertex, false);
  }
  const Key key{keyWord(vertex.x()), keyWord(vertex.y()), keyWord(vertex.z())};
  // Room first, so that the one probe serves the search and the insert.
  if (2 * (m_UsedSlots + 1) > m_Chains.size()) growTable(std::max<std::size_t>(16, 2 * m_Chains.size()));
  Chain& chain = slotFor(key);
  if (chain.first != -1) {
    // Bullet's own test on the candidates in storing order: the first that
    // passes is the one its search over every vertex would return.
    const btIndexedMesh& part = m_Mesh.getIndexedMeshArray()[0];
    for (int i = chain.first; i != -1; i = m_Next[std::size_t(i)]) {
      const auto* xyz = reinterpret_cast<const btScalar*>(part.m_vertexBase + std::size_t(i) * part.m_vertexStride);
      if ((btVector3(xyz[0], xyz[1], xyz[2]) - vertex).length2() <= m_Mesh.m_weldingThreshold) return i;
    }
  }
  const int index = m_Mesh.findOrAddVertex(vertex, false);
  m_Next.push_back(-1);
  if (chain.first == -1) {
    chain = Chain{key, index, index};
    ++m_UsedSlots;
  } else {
    m_Next[std::size_t(chain.last)] = index;
    chain.last = index;
  }
  return index;
}

void CollisionMeshWelder::addTriangle(const btVector3& a, const btVector3& b, const btVector3& c) {
  // No render vertex named: every corner is looked up.
  addRenderTriangle({a, b, c}, {-1, -1, -1});
}

void CollisionMeshWelder::startRenderMesh(std::size_t renderVertices) {
  m_RenderMatches.assign(renderVertices, RenderMatch{{0.0f, 0.0f, 0.0f}, -1});
}

void CollisionMeshWelder::addRenderTriangle(const btVector3 (&corners)[3], const int (&renderCorner)[3]) {
  if (m_BulletSearches) {
    m_Mesh.addTriangle(corners[0], corners[1], corners[2], true);
    return;
  }
  int stored[3];
  for (int k = 0; k < 3; ++k) {
    const btVector3& corner = corners[k];
    const auto r = static_cast<std::size_t>(renderCorner[k]);  // -1 becomes the largest
    if (r >= m_RenderMatches.size()) {
      stored[k] = findOrAddVertex(corner);
      continue;
    }
    RenderMatch& match = m_RenderMatches[r];
    // Bit for bit: exact, and -0 against +0 only costs a lookup.
    const float xyz[3] = {static_cast<float>(corner.x()), static_cast<float>(corner.y()),
                          static_cast<float>(corner.z())};
    if (match.stored != -1 && std::memcmp(match.xyz, xyz, sizeof xyz) == 0) {
      stored[k] = match.stored;
      continue;
    }
    stored[k] = findOrAddVertex(corner);
    // A corner that matches nothing gets a vertex of its own every time.
    if (!neverMatches(corner)) {
      std::memcpy(match.xyz, xyz, sizeof xyz);
      match.stored = stored[k];
    }
  }
  m_Mesh.addTriangleIndices(stored[0], stored[1], stored[2]);
}

// ---------------------------------------------------------------- builders

void BuilderImpl::clear() {
  clearTriangles();
  m_Material.reset();
}

void BuilderImpl::clearTriangles() {
  m_Mesh.clear();
  m_Triangles.clear();
}

void BuilderImpl::addTriangle(const Vector4d& a, const Vector4d& b, const Vector4d& c) {
  m_Mesh.weldTriangle(framework::MeshVertex(a, kTexA), framework::MeshVertex(b, kTexB),
                      framework::MeshVertex(c, kTexC));
  m_Triangles.push_back({{GivenCorner::of(a), GivenCorner::of(b), GivenCorner::of(c)}});
}

void BuilderImpl::addBlendedTriangle(const Vector4d& a, const Vector4d& b, const Vector4d& c) {
  const framework::MeshVertex corners[3] = {framework::MeshVertex::fromBlendedPosition(a, kTexA),
                                            framework::MeshVertex::fromBlendedPosition(b, kTexB),
                                            framework::MeshVertex::fromBlendedPosition(c, kTexC)};
  m_Mesh.weldTriangle(corners[0], corners[1], corners[2]);
  m_Triangles.push_back({{GivenCorner::of(a), GivenCorner::of(b), GivenCorner::of(c)}});
}

void BuilderImpl::addToTriangleMesh(btTriangleMesh* mesh) const {
  if (mesh == nullptr) return;
  CollisionMeshWelder welder(*mesh);
  reserveCollisionMesh(*mesh, welder, m_Triangles.size(), static_cast<std::size_t>(m_Mesh.getVertexCount()));
  addToTriangleMesh(welder);
}

void BuilderImpl::addToTriangleMesh(CollisionMeshWelder& welder) const {
  // The welded mesh names each kept triangle's render vertices, three
  // indices per triangle in the same order; should the two ever disagree,
  // no render vertex is named and every corner is looked up.
  const std::vector<int>& renderIndices = m_Mesh.getIndices();
  const bool named = renderIndices.size() == 3 * m_Triangles.size();
  welder.startRenderMesh(named ? static_cast<std::size_t>(m_Mesh.getVertexCount()) : 0);
  for (std::size_t t = 0; t < m_Triangles.size(); ++t) {
    const GivenCorner* given = m_Triangles[t].corner;
    const btVector3 corners[3] = {toBullet(given[0]), toBullet(given[1]), toBullet(given[2])};
    const int* render = named ? &renderIndices[3 * t] : nullptr;
    const int renderCorner[3] = {render ? render[0] : -1, render ? render[1] : -1, render ? render[2] : -1};
    welder.addRenderTriangle(corners, renderCorner);
  }
}

irr::scene::CMeshBuffer<irr::video::S3DVertex>* BuilderImpl::makeMeshBuffer() const {
  auto* buffer = new irr::scene::SMeshBuffer();
  const auto& vertices = m_Mesh.getVertices();
  const auto& indices = m_Mesh.getIndices();
  if (vertices.empty() || indices.empty()) return buffer;
  buffer->Vertices.reallocate(static_cast<irr::u32>(vertices.size()));
  for (const auto& v : vertices) {
    buffer->Vertices.push_back(irr::video::S3DVertex(
        toFloat(v.m_Position), toFloat(v.m_Normal), irr::video::SColor(alphaOf(v.m_Blend), 0, 0, 0),
        irr::core::vector2df(static_cast<float>(v.m_TexCoords.x), static_cast<float>(v.m_TexCoords.y))));
  }
  // One material of one chunk holds at most 512 cells x 5 triangles x 3
  // corners = 7680 vertices, so every index fits in 16 bits.
  buffer->Indices.reallocate(static_cast<irr::u32>(indices.size()));
  for (int index : indices) buffer->Indices.push_back(static_cast<irr::u16>(index));
  buffer->recalculateBoundingBox();
  return buffer;
}

Meshbuilder& Meshbuilder::operator=(const Meshbuilder& other) {
  if (this != &other) {
    m_Builders = other.m_Builders;
    m_Direct = {};
  }
  return *this;
}

Meshbuilder& Meshbuilder::operator=(Meshbuilder&& other) noexcept {
  m_Builders = std::move(other.m_Builders);
  m_Direct = {};
  other.m_Direct = {};
  return *this;
}

void Meshbuilder::clear() {
  m_Direct = {};
  // Kept builders are emptied when they serve again; usually every one
  // served again, and the two maps just change places.
  if (m_Kept.empty()) {
    m_Kept.swap(m_Builders);
    return;
  }
  while (!m_Builders.empty()) m_Kept.insert(m_Builders.extract(m_Builders.begin()));
}

BuilderImpl& Meshbuilder::builderFor(int id, bool forMaterial) {
  const bool direct = id >= 0 && id < kDirectIds;
  if (direct && m_Direct[id] != nullptr) return *m_Direct[id];
  auto found = m_Builders.find(id);
  if (found == m_Builders.end()) {
    auto kept = m_Kept.extract(id);
    if (kept) {
      // A builder that comes back for its material keeps the handle it
      // had, so that setting the same one again costs nothing.
      kept.mapped().clearTriangles();
      if (!forMaterial) kept.mapped().setMaterial(nullptr);
      found = m_Builders.insert(std::move(kept)).position;
    } else {
      found = m_Builders.try_emplace(id).first;
    }
  }
  if (direct) m_Direct[id] = &found->second;
  return found->second;
}

void Meshbuilder::setMaterial(int id, const std::shared_ptr<framework::Material>& material) {
  BuilderImpl& builder = builderFor(id, true);
  if (builder.getMaterial() != material) builder.setMaterial(material);
}

void Meshbuilder::addTriangle(int id, const Vector4d& a, const Vector4d& b, const Vector4d& c) {
  builderFor(id, false).addTriangle(a, b, c);
}

void Meshbuilder::addBlendedTriangle(int id, const Vector4d& a, const Vector4d& b, const Vector4d& c) {
  builderFor(id, false).addBlendedTriangle(a, b, c);
}

bool Meshbuilder::hasTriangles() const {
  return std::any_of(m_Builders.begin(), m_Builders.end(),
                     [](const auto& entry) { return entry.second.getMesh().getVertexCount() > 0; });
}

void Meshbuilder::getMaterials(std::map<int, std::shared_ptr<framework::Material>>& out) const {
  out.clear();
  for (const auto& [id, builder] : m_Builders) out[id] = builder.getMaterial();
}

void Meshbuilder::addMeshBuffersTo(irr::scene::SMesh& mesh) const {
  for (const auto& entry : m_Builders) {
    irr::scene::SMeshBuffer* buffer = entry.second.makeMeshBuffer();
    mesh.addMeshBuffer(buffer);
    buffer->drop();
  }
  mesh.recalculateBoundingBox();
}

void Meshbuilder::addToTriangleMesh(btTriangleMesh* mesh) const {
  if (mesh == nullptr) return;
  CollisionMeshWelder welder(*mesh);
  std::size_t triangles = 0, vertices = 0;
  for (const auto& entry : m_Builders) {
    triangles += entry.second.getTriangles().size();
    vertices += static_cast<std::size_t>(entry.second.getMesh().getVertexCount());
  }
  reserveCollisionMesh(*mesh, welder, triangles, vertices);
  for (const auto& entry : m_Builders) entry.second.addToTriangleMesh(welder);
}

}  // namespace grelk
