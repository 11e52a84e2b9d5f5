/*
 * Builds an indexed mesh from single triangles, sharing a stored vertex where position and normal
 * direction both fit, so that gentle bends look smooth and sharp edges stay sharp. The triangle
 * list can instead be rebuilt from the indices, which replaces what addTriangle put there.
 */
#include "game/world/GrelkMesh.h"

#include <algorithm>
#include <cmath>

namespace grelk {

namespace {

constexpr double kWeldDistance = 1e-9;
constexpr double kSmoothingAngle = 0.5235987755982988;  // 30 degrees

bool samePosition(const Vector4d& stored, const Vector4d& corner) {
  for (int i = 0; i < 4; ++i) {
    if (stored[i] < corner[i] - kWeldDistance || stored[i] > corner[i] + kWeldDistance) return false;
  }
  return true;
}

}  // namespace

Vector4d triangleNormal(const MeshTriangle& triangle) {
  const Vector4d e1 = triangle[1].position - triangle[0].position;
  const Vector4d e2 = triangle[2].position - triangle[0].position;
  return e1.cross(e2);
}

bool withinSmoothingAngle(const Vector4d& direction, const MeshVertex& vertex) {
  const Vector4d& stored = vertex.normal;
  const double p = direction.dot(direction) * stored.dot(stored);
  // The product of the two squared lengths; near zero there is no direction to compare, and the
  // division below would fail.
  if (std::fabs(p) <= 1e-9) return true;
  // Rounding can push the ratio just past 1, where acos gives NaN and the test would wrongly fail.
  const double c = std::clamp(direction.dot(stored) / std::sqrt(p), -0.999999, 0.999999);
  return std::acos(c) < kSmoothingAngle;
}

void GrelkMesh::addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
  const MeshVertex* corners[3] = {&a, &b, &c};
  Vector4d faceNormal = (b.position - a.position).cross(c.position - a.position);
  faceNormal.w = 0.0;
  faceNormal = faceNormal.normalize();

  int assigned[3] = {-1, -1, -1};
  // Fixed before anything is appended, so corners are matched against vertices of earlier
  // triangles, not against new ones of this triangle. The search is linear in the vertex count.
  const int stored = static_cast<int>(m_Vertices.size());
  for (int k = 0; k < stored && (assigned[0] < 0 || assigned[1] < 0 || assigned[2] < 0); ++k) {
    for (int i = 0; i < 3; ++i) {
      if (assigned[i] >= 0) continue;
      MeshVertex& candidate = m_Vertices[k];
      if (!samePosition(candidate.position, corners[i]->position)) continue;
      // The test uses the normal as merged so far, so the order of triangles matters: faces at 0
      // and 20 degrees merge to 10, and one at 35 then still joins, being 25 away.
      if (!withinSmoothingAngle(faceNormal, candidate)) continue;
      assigned[i] = k;
      candidate.normal = (faceNormal + candidate.normal).normalize();
    }
  }
  // Appending waits until the search is over, because growing the vector would invalidate
  // references into it.
  for (int i = 0; i < 3; ++i) {
    if (assigned[i] >= 0) continue;
    assigned[i] = static_cast<int>(m_Vertices.size());
    addVertex(*corners[i], faceNormal);
  }
  for (int i = 0; i < 3; ++i) m_Indices.push_back(assigned[i]);
  m_Triangles.emplace_back(a, b, c);
}

void GrelkMesh::buildTriangleList() {
  m_Triangles.clear();
  // Integer division drops an incomplete last triple: 8 indices give 2 triangles.
  const std::size_t count = m_Indices.size() / 3;
  m_Triangles.reserve(count);
  const auto vertexAt = [this](std::int32_t index) {
    // An index outside the vertex list names no vertex; a default vertex
    // stands in so that a malformed mesh cannot read out of bounds.
    if (index < 0 || static_cast<std::size_t>(index) >= m_Vertices.size()) return MeshVertex();
    return m_Vertices[static_cast<std::size_t>(index)];
  };
  for (std::size_t t = 0; t < count; ++t) {
    m_Triangles.emplace_back(vertexAt(m_Indices[3 * t]), vertexAt(m_Indices[3 * t + 1]),
                             vertexAt(m_Indices[3 * t + 2]));
  }
}

void GrelkMesh::addVertex(const MeshVertex& vertex, const Vector4d& normal) {
  m_Vertices.push_back(vertex);
  m_Vertices.back().normal = normal;
}

}  // namespace grelk
