#include "framework/rendering/MeshCollection.h"

#include <algorithm>
#include <cmath>

namespace framework {
namespace {

using Vector = GrelkVector<4, double, 0>;

constexpr double kWeldDistance = 1e-9;
constexpr double kSmoothingAngle = 0.5235987755982988;  // 30 degrees

bool samePosition(const Vector& a, const Vector& b) {
  for (int i = 0; i < 4; ++i) {
    if (a[i] < b[i] - kWeldDistance || a[i] > b[i] + kWeldDistance) return false;
  }
  return true;
}

Vector threeOnly(const Vector& v) { return Vector(v.x, v.y, v.z, 0.0); }

}  // namespace

Vector triangleNormal(const MeshTriangle& triangle) {
  const Vector e1 = threeOnly(triangle.m_Vertex[1].m_Position - triangle.m_Vertex[0].m_Position);
  const Vector e2 = threeOnly(triangle.m_Vertex[2].m_Position - triangle.m_Vertex[0].m_Position);
  return e1.cross(e2);
}

bool withinSmoothingAngle(const Vector& direction, const MeshVertex& vertex) {
  const Vector n = threeOnly(direction);
  const Vector s = threeOnly(vertex.m_Normal);
  const double p = n.dot(n) * s.dot(s);
  if (std::fabs(p) <= 1e-9) return true;
  const double c = std::clamp(n.dot(s) / std::sqrt(p), -0.999999, 0.999999);
  return std::acos(c) < kSmoothingAngle;
}

void GrelkMesh::addVertex(const MeshVertex& vertex, const Vector& normal) {
  MeshVertex copy = vertex;
  copy.m_Normal = normal;
  m_Vertices.push_back(copy);
}

void GrelkMesh::addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
  const Vector n = threeOnly(b.m_Position - a.m_Position).cross(threeOnly(c.m_Position - a.m_Position)).normalize();
  const MeshVertex* corners[3] = {&a, &b, &c};
  int index[3] = {-1, -1, -1};
  for (std::size_t k = 0; k < m_Vertices.size(); ++k) {
    for (int corner = 0; corner < 3; ++corner) {
      if (index[corner] != -1) continue;
      MeshVertex& stored = m_Vertices[k];
      if (!samePosition(stored.m_Position, corners[corner]->m_Position)) continue;
      if (!withinSmoothingAngle(n, stored)) continue;
      index[corner] = static_cast<int>(k);
      stored.m_Normal = (n + stored.m_Normal).normalize();
    }
  }
  for (int corner = 0; corner < 3; ++corner) {
    if (index[corner] != -1) continue;
    index[corner] = static_cast<int>(m_Vertices.size());
    addVertex(*corners[corner], n);
  }
  m_Indices.insert(m_Indices.end(), index, index + 3);
  m_Triangles.emplace_back(a, b, c);
}

void GrelkMesh::buildTriangleList() {
  const std::size_t count = m_Indices.size() / 3;
  m_Triangles.assign(count, MeshTriangle());
  const auto vertexCount = static_cast<int>(m_Vertices.size());
  for (std::size_t t = 0; t < count; ++t) {
    for (int corner = 0; corner < 3; ++corner) {
      const int i = m_Indices[3 * t + corner];
      // An index outside the vertex list leaves that corner at its default.
      if (i >= 0 && i < vertexCount) m_Triangles[t].m_Vertex[corner] = m_Vertices[i];
    }
  }
}

std::shared_ptr<GrelkMesh> GrelkMeshCollection::merge() const {
  std::size_t vertexTotal = 0, indexTotal = 0;
  for (const auto& mesh : m_Meshes) {
    if (!mesh) continue;
    vertexTotal += mesh->m_Vertices.size();
    indexTotal += mesh->m_Indices.size();
  }
  if (vertexTotal == 0 || indexTotal == 0) return nullptr;
  auto merged = std::make_shared<GrelkMesh>();
  merged->m_Vertices.reserve(vertexTotal);
  merged->m_Indices.reserve(indexTotal);
  for (const auto& mesh : m_Meshes) {
    if (!mesh) continue;
    const int base = static_cast<int>(merged->m_Vertices.size());
    merged->m_Vertices.insert(merged->m_Vertices.end(), mesh->m_Vertices.begin(), mesh->m_Vertices.end());
    for (int i : mesh->m_Indices) merged->m_Indices.push_back(i + base);
  }
  merged->buildTriangleList();
  return merged;
}

}  // namespace framework
