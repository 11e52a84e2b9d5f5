#include "game/world/Meshbuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "framework/rendering/IrrlichtInclude.h"

namespace grelk {

namespace {

const Vector4d kTexA(0, 0, 0, 0), kTexB(1, 1, 0, 0), kTexC(1, 0, 0, 0);

irr::core::vector3df toFloat(const Vector4d& v) {
  return irr::core::vector3df(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

btVector3 toBullet(const Vector4d& v) {
  return btVector3(static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z));
}

irr::u32 alphaOf(double blend) {
  // Blend values lie in 0..1; anything else is held to the colour range.
  const double alpha = std::isnan(blend) ? 0.0 : std::clamp(blend * 255.0, 0.0, 255.0);
  return static_cast<irr::u32>(alpha);
}

}  // namespace

void BuilderImpl::addTriangle(const Vector4d& a, const Vector4d& b, const Vector4d& c) {
  m_Mesh.addTriangle(framework::MeshVertex(a, kTexA), framework::MeshVertex(b, kTexB),
                     framework::MeshVertex(c, kTexC));
}

void BuilderImpl::addBlendedTriangle(const Vector4d& a, const Vector4d& b, const Vector4d& c) {
  m_Mesh.addTriangle(framework::MeshVertex::fromBlendedPosition(a, kTexA),
                     framework::MeshVertex::fromBlendedPosition(b, kTexB),
                     framework::MeshVertex::fromBlendedPosition(c, kTexC));
}

void BuilderImpl::addToTriangleMesh(btTriangleMesh* mesh) const {
  if (mesh == nullptr) return;
  for (const auto& t : m_Mesh.getTriangles()) {
    mesh->addTriangle(toBullet(t.m_Vertex[0].m_Position), toBullet(t.m_Vertex[1].m_Position),
                      toBullet(t.m_Vertex[2].m_Position), true);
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

void Meshbuilder::setMaterial(int id, const std::shared_ptr<framework::Material>& material) {
  m_Builders[id].setMaterial(material);
}

void Meshbuilder::addTriangle(int id, const Vector4d& a, const Vector4d& b, const Vector4d& c) {
  m_Builders[id].addTriangle(a, b, c);
}

void Meshbuilder::addBlendedTriangle(int id, const Vector4d& a, const Vector4d& b, const Vector4d& c) {
  m_Builders[id].addBlendedTriangle(a, b, c);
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
  for (const auto& entry : m_Builders) entry.second.addToTriangleMesh(mesh);
}

}  // namespace grelk
