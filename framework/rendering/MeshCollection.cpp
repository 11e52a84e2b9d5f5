#include "framework/rendering/MeshCollection.h"

#include <algorithm>
#include <cmath>

namespace framework {
namespace {

using Vector = GrelkVector<4, double, 0>;

constexpr double kWeldDistance = 1e-9;
// Much wider than the weld distance: two positions that weld lie in the same
// or in neighbouring cells.
constexpr double kCellSize = 1e-4;
constexpr double kLargestHashed = 1e12;
constexpr double kSmoothingAngle = 0.5235987755982988;  // 30 degrees

// A position with a NaN x, y or z is the same as no other: its component
// fails both bounds. (A face through such a corner has a NaN normal and
// never welds anyway.) The fourth component keeps the plain comparison, so
// a corner on an infinite density, whose w is NaN, still welds by x, y, z.
bool samePosition(const Vector& a, const Vector& b) {
  for (int i = 0; i < 3; ++i) {
    if (!(a[i] >= b[i] - kWeldDistance && a[i] <= b[i] + kWeldDistance)) return false;
  }
  return !(a.w < b.w - kWeldDistance || a.w > b.w + kWeldDistance);
}

Vector threeOnly(const Vector& v) { return Vector(v.x, v.y, v.z, 0.0); }

bool cellOf(const Vector& position, std::array<std::int64_t, 3>& cell) {
  const double coordinates[3] = {position.x, position.y, position.z};
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(coordinates[i]) || std::fabs(coordinates[i]) > kLargestHashed) return false;
    cell[i] = static_cast<std::int64_t>(std::floor(coordinates[i] / kCellSize));
  }
  return true;
}

}  // namespace

std::size_t GrelkMesh::CellHash::operator()(const std::array<std::int64_t, 3>& cell) const {
  std::uint64_t h = 1469598103934665603ull;
  for (std::int64_t part : cell) {
    h ^= static_cast<std::uint64_t>(part) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  return static_cast<std::size_t>(h);
}

void GrelkMesh::indexNewVertices() {
  for (; m_IndexedCount < m_Vertices.size(); ++m_IndexedCount) {
    std::array<std::int64_t, 3> cell;
    const int index = static_cast<int>(m_IndexedCount);
    if (cellOf(m_Vertices[m_IndexedCount].m_Position, cell)) {
      m_Cells[cell].push_back(index);
    } else {
      m_Unhashed.push_back(index);
    }
  }
}

void GrelkMesh::collectCandidates(const Vector& position, std::vector<int>& out) const {
  std::array<std::int64_t, 3> centre;
  if (!cellOf(position, centre)) {
    // Only an equally odd stored position can weld to it (the reverse of
    // the reason below).
    out.insert(out.end(), m_Unhashed.begin(), m_Unhashed.end());
    return;
  }
  // A neighbouring cell can only hold a weld partner when the position lies
  // within the weld distance of the border between them. The cell comes from
  // a division and the border from a product, each rounded, and a partner
  // may lie a rounding beyond the weld distance: the margin covers all that
  // (two positions far from zero weld only when equal, and then share a cell).
  const double coordinates[3] = {position.x, position.y, position.z};
  std::int64_t low[3];
  std::int64_t high[3];
  for (int i = 0; i < 3; ++i) {
    const double margin = 2.0 * kWeldDistance + std::fabs(coordinates[i]) * 1e-15;
    const double lowBorder = static_cast<double>(centre[i]) * kCellSize;
    low[i] = coordinates[i] - margin <= lowBorder ? -1 : 0;
    high[i] = coordinates[i] + margin >= lowBorder + kCellSize ? 1 : 0;
  }
  for (std::int64_t dx = low[0]; dx <= high[0]; ++dx) {
    for (std::int64_t dy = low[1]; dy <= high[1]; ++dy) {
      for (std::int64_t dz = low[2]; dz <= high[2]; ++dz) {
        const auto found = m_Cells.find({centre[0] + dx, centre[1] + dy, centre[2] + dz});
        if (found != m_Cells.end()) out.insert(out.end(), found->second.begin(), found->second.end());
      }
    }
  }
  // The stored positions kept apart never weld to a hashed one: each has an
  // x, y or z that is NaN (the same as nothing), infinite, or beyond 1e12,
  // while a hashed component plus or minus the weld distance rounds to at
  // most 1e12 in size (doubles there lie 1.2e-4 apart).
}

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
  // The stored vertices that may weld to a corner, in the order a walk over
  // every vertex would meet them: the result is the same as that walk's.
  indexNewVertices();
  std::vector<int>& candidates = m_Candidates;
  candidates.clear();
  for (const MeshVertex* corner : corners) collectCandidates(corner->m_Position, candidates);
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (const int k : candidates) {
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
