#include "framework/rendering/MeshCollection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/math/ThreeWordHash.h"

namespace framework {
namespace {

using Vector = GrelkVector<4, double, 0>;

constexpr double kWeldDistance = 1e-9;
// Lookup cells are 1e-4 wide, far wider than the weld distance: a weld
// partner lies in the corner's cell or, near a border, in the next one.
constexpr double kCellsPerUnit = 1e4;
constexpr double kSmoothingAngle = 0.5235987755982988;  // 30 degrees
// Just above and below cos(30 degrees): acos falls monotonically, so a
// cosine clearly on one side of the angle decides the test without the
// library call (the margin dwarfs every rounding on the way).
constexpr double kCosineAbove = 0.8660254037844386 + 1e-9;
constexpr double kCosineBelow = 0.8660254037844386 - 1e-9;

// A position with a NaN x, y or z is the same as no other: its component
// fails both bounds. (A face through such a corner has a NaN normal and
// never welds anyway.) The fourth component keeps the plain comparison, so
// a corner on an infinite density, whose w is NaN, still welds by x, y, z.
inline bool samePosition(const Vector& a, const Vector& b) {
  // Non-short-circuit ands: eight comparisons, one branch.
  const bool x = (a.x >= b.x - kWeldDistance) & (a.x <= b.x + kWeldDistance);
  const bool y = (a.y >= b.y - kWeldDistance) & (a.y <= b.y + kWeldDistance);
  const bool z = (a.z >= b.z - kWeldDistance) & (a.z <= b.z + kWeldDistance);
  const bool w = !((a.w < b.w - kWeldDistance) | (a.w > b.w + kWeldDistance));
  return x & y & z & w;
}

inline bool weldsToNothing(const Vector& position) {
  // Only NaN differs from itself.
  return (position.x != position.x) | (position.y != position.y) | (position.z != position.z);
}

Vector threeOnly(const Vector& v) { return Vector(v.x, v.y, v.z, 0.0); }

// The cell of a coordinate: trunc(value x 1e4 + 0.5). It never falls as
// the value grows, so a stored coordinate within [c - d, c + d] (as
// samePosition rounds those bounds) has a cell between the cells of the two
// bounds, which are equal or neighbours. The half cell keeps the borders
// off the sample grid, whose coordinates (and so two of the three of every
// marching-cubes vertex) are whole multiples of the cell size; around zero
// one cell is two wide, which costs nothing. A value too large to scale
// (huge or infinite; beyond 2^62 it is its own bound) is keyed by its bits:
// should such a key meet a cell number, the two only share a candidate
// list. NaN never comes here.
constexpr double kCellRange = 4611686018427387904.0;  // 2^62

inline std::int64_t cellOf(double value) {
  const double scaled = value * kCellsPerUnit + 0.5;
  if (std::fabs(scaled) < kCellRange) return static_cast<std::int64_t>(scaled);
  std::int64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Three independent products and a fold: the cell's tag is its low 32 bits.
inline std::uint64_t hashOf(const std::int64_t (&key)[3]) {
  return hashOfThreeWords(static_cast<std::uint64_t>(key[0]), static_cast<std::uint64_t>(key[1]),
                          static_cast<std::uint64_t>(key[2])) *
         0xff51afd7ed558ccdull;
}

// Where a cell's probe starts. The cells of one block of 2^14 cells per
// axis (1.6 units) start within one run of 64 slots, and blocks side by side
// along x take neighbouring runs: a mesh built in spatial order (a chunk's
// cells) works on a few table lines at a time instead of a random line per
// new vertex, which for tens of thousands of vertices is a trip to memory
// each. Within its run a cell starts by its hash.
inline std::size_t firstSlot(const std::int64_t (&key)[3], std::uint64_t hash, std::size_t mask) {
  const std::uint64_t block = static_cast<std::uint64_t>(key[0] >> 14) +
                              static_cast<std::uint64_t>(key[1] >> 14) * 0x9e3779b97f4a7c15ull +
                              static_cast<std::uint64_t>(key[2] >> 14) * 0xc2b2ae3d27d4eb4full;
  return static_cast<std::size_t>(block * 64 + (hash >> 58)) & mask;
}

inline bool sameKey(const std::int64_t (&a)[3], const std::int64_t (&b)[3]) {
  return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2])) == 0;
}

// withinSmoothingAngle, inlined into the weld search.
inline bool smoothingAnglePasses(const Vector& direction, const Vector& stored) {
  const Vector n = threeOnly(direction);
  const Vector s = threeOnly(stored);
  const double p = n.dot(n) * s.dot(s);
  if (std::fabs(p) <= 1e-9) return true;
  // Clearly within or beyond the angle: the cosine's square against the
  // bound's, with neither root nor quotient (no number, or an infinite
  // product, decides nothing here and goes on to the full test).
  const double d = n.dot(s);
  if (d > 0.0 && d * d > kCosineAbove * kCosineAbove * p) return true;
  if (d <= 0.0 || d * d < kCosineBelow * kCosineBelow * p) return false;
  const double c = std::clamp(d / std::sqrt(p), -0.999999, 0.999999);
  return std::acos(c) < kSmoothingAngle;
}

}  // namespace

inline const GrelkMesh::Cell* GrelkMesh::findCell(const std::int64_t (&key)[3], std::uint64_t hash) const {
  const std::size_t mask = m_CellCount - 1;  // the size is a power of two
  const auto tag = static_cast<std::uint32_t>(hash);
  for (std::size_t i = firstSlot(key, hash, mask);; i = (i + 1) & mask) {
    if (!inUse(i)) return nullptr;
    if (m_Cells[i].tag == tag) return &m_Cells[i];
  }
}

void GrelkMesh::restartIndex(std::size_t vertices) {
  std::size_t count = 64;
  while (count < 4 * vertices) count *= 2;
  if (count > m_Cells.size()) m_Cells.resize(count);
  m_InUse.assign(count / 64, 0);
  m_CellCount = count;
  m_UsedCells = 0;
  m_NextInCell.clear();
  m_IndexedCount = 0;
}

void GrelkMesh::indexVertex(int index) {
  m_NextInCell.push_back(-1);
  const Vector& p = m_Vertices[static_cast<std::size_t>(index)].m_Position;
  if (weldsToNothing(p)) return;
  const std::int64_t key[3] = {cellOf(p.x), cellOf(p.y), cellOf(p.z)};
  const std::uint64_t hash = hashOf(key);
  const auto tag = static_cast<std::uint32_t>(hash);
  const std::size_t mask = m_CellCount - 1;
  std::size_t slot = firstSlot(key, hash, mask);
  for (; inUse(slot); slot = (slot + 1) & mask) {
    Cell& cell = m_Cells[slot];
    if (cell.tag != tag) continue;
    m_NextInCell[static_cast<std::size_t>(cell.last)] = index;
    cell.last = index;
    return;
  }
  // A free slot: only written, never read first, so a line the previous
  // mesh left behind costs no wait.
  m_Cells[slot] = Cell{tag, index, index};
  m_InUse[slot >> 6] |= std::uint64_t{1} << (slot & 63);
  ++m_UsedCells;
}

void GrelkMesh::indexNewVertices() {
  // Vertices cut from outside, or a table that would pass half full: the
  // lookup starts afresh (in a table with room for twice as many), so its
  // cost stays linear and its slots need only a short tag.
  if (m_IndexedCount > m_Vertices.size() || 2 * m_Vertices.size() > m_CellCount) restartIndex(m_Vertices.size());
  for (; m_IndexedCount < m_Vertices.size(); ++m_IndexedCount) indexVertex(static_cast<int>(m_IndexedCount));
}

inline int GrelkMesh::firstWeldInCell(const std::int64_t (&key)[3], const Vector& position, const Vector& n,
                                      int best) const {
  const Cell* cell = findCell(key, hashOf(key));
  if (cell == nullptr) return best;
  for (int k = cell->first; k != -1 && (best == -1 || k < best); k = m_NextInCell[std::size_t(k)]) {
    const MeshVertex& stored = m_Vertices[std::size_t(k)];
    if (samePosition(stored.m_Position, position) && smoothingAnglePasses(n, stored.m_Normal)) return k;
  }
  return best;
}

int GrelkMesh::findWeld(const Vector& position, const Vector& n) const {
  if (m_UsedCells == 0 || weldsToNothing(position)) return -1;
  const std::int64_t low[3] = {cellOf(position.x - kWeldDistance), cellOf(position.y - kWeldDistance),
                               cellOf(position.z - kWeldDistance)};
  const std::int64_t high[3] = {cellOf(position.x + kWeldDistance), cellOf(position.y + kWeldDistance),
                                cellOf(position.z + kWeldDistance)};
  if (!sameKey(low, high)) return findWeldNearBorder(low, high, position, n);
  // The common case, one cell, written out: this runs for every corner.
  const Cell* cells = m_Cells.data();
  const std::size_t mask = m_CellCount - 1;
  const std::uint64_t hash = hashOf(low);
  const auto tag = static_cast<std::uint32_t>(hash);
  std::size_t slot = firstSlot(low, hash, mask);
  for (;; slot = (slot + 1) & mask) {
    if (!inUse(slot)) {
      // A new position: its vertex will be indexed into this very slot when
      // the next triangle comes. In a large mesh the slot's table line was
      // last touched by the previous fill and has left the cache, so ask
      // for it now, while this triangle's arithmetic runs.
      __builtin_prefetch(&cells[slot], 1);
      return -1;
    }
    if (cells[slot].tag == tag) break;
  }
  const MeshVertex* vertices = m_Vertices.data();
  const int* next = m_NextInCell.data();
  for (int k = cells[slot].first; k != -1; k = next[k]) {
    if (samePosition(vertices[k].m_Position, position) && smoothingAnglePasses(n, vertices[k].m_Normal)) return k;
  }
  return -1;
}

int GrelkMesh::findWeldNearBorder(const std::int64_t (&low)[3], const std::int64_t (&high)[3], const Vector& position,
                                  const Vector& n) const {
  // Every combination of the two cells per axis. The first match in
  // storing order wins; each cell's chain is in storing order.
  int best = -1;
  for (int pick = 0; pick < 8; ++pick) {
    std::int64_t key[3];
    bool repeated = false;
    for (int i = 0; i < 3; ++i) {
      const bool upper = (pick >> i) & 1;
      repeated = repeated || (upper && low[i] == high[i]);
      key[i] = upper ? high[i] : low[i];
    }
    if (!repeated) best = firstWeldInCell(key, position, n, best);
  }
  return best;
}

Vector triangleNormal(const MeshTriangle& triangle) {
  const Vector e1 = threeOnly(triangle.m_Vertex[1].m_Position - triangle.m_Vertex[0].m_Position);
  const Vector e2 = threeOnly(triangle.m_Vertex[2].m_Position - triangle.m_Vertex[0].m_Position);
  return e1.cross(e2);
}

bool withinSmoothingAngle(const Vector& direction, const MeshVertex& vertex) {
  return smoothingAnglePasses(direction, vertex.m_Normal);
}

void GrelkMesh::addVertex(const MeshVertex& vertex, const Vector& normal) {
  m_Vertices.push_back(vertex);
  m_Vertices.back().m_Normal = normal;
}

void GrelkMesh::addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
  weldTriangle(a, b, c);
  m_Triangles.emplace_back(a, b, c);
}

void GrelkMesh::weldTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
  const Vector n = threeOnly(b.m_Position - a.m_Position).cross(threeOnly(c.m_Position - a.m_Position)).normalize();
  const MeshVertex* corners[3] = {&a, &b, &c};
  int index[3];
  // A walk over every stored vertex that tries the corners a, b, c at each
  // one welds each corner to the first vertex it matches; a corner's match
  // only changes the normal of that vertex, which the later corners then
  // see at that vertex. So each corner in turn may look for its own first
  // match, as long as new vertices are appended only after all three.
  indexNewVertices();
  for (int corner = 0; corner < 3; ++corner) index[corner] = findWeld(corners[corner]->m_Position, n);
  // The searches above saw no corner's update. A later corner sees an
  // earlier one's only at the vertex that one welded to, and only a corner
  // at that vertex's position can weld there: then search again in order.
  // Otherwise the three updates are independent and run side by side.
  const auto weldedAt = [&](int earlier, int later) {
    return index[earlier] != -1 &&
           samePosition(m_Vertices[std::size_t(index[earlier])].m_Position, corners[later]->m_Position);
  };
  if (weldedAt(0, 1) || weldedAt(0, 2) || weldedAt(1, 2)) {
    for (int corner = 0; corner < 3; ++corner) {
      index[corner] = findWeld(corners[corner]->m_Position, n);
      if (index[corner] == -1) continue;
      MeshVertex& stored = m_Vertices[std::size_t(index[corner])];
      stored.m_Normal = (n + stored.m_Normal).normalize();
    }
  } else {
    for (int corner = 0; corner < 3; ++corner) {
      if (index[corner] == -1) continue;
      MeshVertex& stored = m_Vertices[std::size_t(index[corner])];
      stored.m_Normal = (n + stored.m_Normal).normalize();
    }
  }
  for (int corner = 0; corner < 3; ++corner) {
    if (index[corner] != -1) continue;
    index[corner] = static_cast<int>(m_Vertices.size());
    addVertex(*corners[corner], n);
  }
  m_Indices.push_back(index[0]);
  m_Indices.push_back(index[1]);
  m_Indices.push_back(index[2]);
}

void GrelkMesh::clear() {
  // The next mesh starts with a table for twice as many vertices as this
  // one: meshes of a builder vary, and a table outgrown in the middle of a
  // fill is indexed again from every vertex stored so far, which for a
  // large mesh means reading its vertices back from memory.
  const std::size_t vertices = m_Vertices.size();
  m_Vertices.clear();
  m_Indices.clear();
  m_Triangles.clear();
  restartIndex(vertices);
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
