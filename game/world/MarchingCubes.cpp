#include "game/world/MarchingCubes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "framework/platform/Logging.h"
#include "game/world/MarchingCubesTables.h"

namespace grelk {

namespace {

constexpr int kChunkSamplesPerAxis = 9;
constexpr double kAir = 1.0;
// Samples of one column that a mask word holds; a longer column is cut into
// blocks of kMaskCells cells that share their border sample.
constexpr int kMaskCells = 63;
// Column words kept on the stack (a chunk needs 81).
constexpr std::size_t kLocalMasks = 128;

bool isInside(double density) { return density <= 0.0; }

bool isFinite(const Vector4d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// interpolateVertex, inlined into the cell loop.
inline Vector4d edgeVertex(const Vector4d& a, const Vector4d& b) {
  Vector4d first = a;
  Vector4d second = b;
  if (std::isnan(first.w)) first.w = kAir;
  if (std::isnan(second.w)) second.w = kAir;
  const double da = first.w;
  const double db = second.w;
  if (da == db) return first;
  if (std::isinf(da)) return std::isinf(db) ? first : second;
  if (std::isinf(db)) return first;
  const Vector4d point = first + ((second - first) / (db - da)) * (0.0 - da);
  if (isFinite(point) || !isFinite(first) || !isFinite(second)) return point;
  // Densities a subnormal step apart: the quotient overflowed. The same
  // point as a weighted mean cannot leave the segment.
  double t = (0.0 - da) / (db - da);
  t = t >= 0.0 ? (t <= 1.0 ? t : 1.0) : (t < 0.0 ? 0.0 : 0.5);
  return first * (1.0 - t) + second * t;
}

// A grid seen through strides, so that a level of detail reads the chunk's
// own samples instead of a copy.
struct GridView {
  const Vector4d* samples;
  int nx, ny, nz;
  std::ptrdiff_t si, sj, sk;  // samples between neighbours along i, j, k
};

// Bit n of a column word: sample n of the block is inside.
std::uint64_t insideMask(const Vector4d* first, std::ptrdiff_t sk, int samples) {
  std::uint64_t mask = 0;
  for (int n = 0; n < samples; ++n) mask |= std::uint64_t{isInside(first[n * sk].w)} << n;
  return mask;
}

// The cube index of cell k of a block from the four sample columns around
// it (corner numbering of the tables: 0 and 3 on column i j, 1 and 2 on
// i+1 j, 4 and 7 on i j+1, 5 and 6 on i+1 j+1; the second of each pair at
// k + 1).
int cubeIndexAt(std::uint64_t m00, std::uint64_t m10, std::uint64_t m01, std::uint64_t m11, int k) {
  const auto bit = [k](std::uint64_t m, int dk) { return static_cast<int>((m >> (k + dk)) & 1u); };
  return bit(m00, 0) | bit(m10, 0) << 1 | bit(m10, 1) << 2 | bit(m00, 1) << 3 | bit(m01, 0) << 4 |
         bit(m11, 0) << 5 | bit(m11, 1) << 6 | bit(m01, 1) << 7;
}

// The column words of every sample column and block, computed once per
// call (each is read by up to four cell columns). Kept per thread, so a
// chunk worker meshing chunk after chunk allocates nothing.
std::vector<std::uint64_t>& maskScratch() {
  thread_local std::vector<std::uint64_t> masks;
  return masks;
}

// The triangles of one crossed cell: the flagged edges interpolated, then
// the table row's triangles with their corners reversed, handed to out.
template <class Out>
inline void addCellTriangles(const Vector4d* cell, const std::ptrdiff_t (&cornerOffset)[8], int index, Out& out) {
  Vector4d edgeVertices[12];
  for (unsigned edges = static_cast<unsigned>(kEdgeTable[index]); edges != 0; edges &= edges - 1) {
    const int e = __builtin_ctz(edges);
    edgeVertices[e] = edgeVertex(cell[cornerOffset[kEdgeCorners[e][0]]], cell[cornerOffset[kEdgeCorners[e][1]]]);
  }
  for (const std::int32_t* row = kTriangleTable[index]; *row != -1; row += 3) {
    out.add(edgeVertices[row[2]], edgeVertices[row[1]], edgeVertices[row[0]]);
  }
}

// Room for more triangles, growing geometrically (a reserve of the exact
// size per column would copy the list once per column).
void reserveFor(std::vector<SurfaceTriangle>& triangles, std::size_t more) {
  const std::size_t needed = triangles.size() + more;
  if (needed > triangles.capacity()) triangles.reserve(needed > 2 * triangles.capacity() ? needed : 2 * triangles.capacity());
}

// Triangles into a list, each with its flat face normal.
struct TriangleListOut {
  std::vector<SurfaceTriangle>& triangles;

  void reserve(std::size_t more) { reserveFor(triangles, more); }
  void add(const Vector4d& a, const Vector4d& b, const Vector4d& c) {
    SurfaceTriangle triangle;
    triangle.corner[0] = a;
    triangle.corner[1] = b;
    triangle.corner[2] = c;
    const Vector4d& v0 = triangle.corner[0];
    triangle.normal = (triangle.corner[1] - v0).cross(triangle.corner[2] - v0).normalize();
    triangles.push_back(triangle);
  }
};

// Triangles handed on one by one, corners only.
struct SinkOut {
  SurfaceSink& sink;

  void reserve(std::size_t) {}
  void add(const Vector4d& a, const Vector4d& b, const Vector4d& c) { sink.addTriangle(a, b, c); }
};

// The cells are visited in the documented order (i, j, k), but a column
// block whose cells are all inside or all outside is passed over with a few
// word operations; only cells the surface crosses read their corners.
template <class Out>
void polygoniseGrid(const GridView& grid, Out& out) {
  // Sample offsets of the corners in the tables' numbering (see cubeIndexAt).
  const std::ptrdiff_t si = grid.si, sj = grid.sj, sk = grid.sk;
  const std::ptrdiff_t cornerOffset[8] = {0, si, si + sk, sk, sj, si + sj, si + sj + sk, sj + sk};
  if (grid.nx == 1 && grid.ny == 1 && grid.nz == 1) {
    // One cell (the coarsest level): its corners directly.
    int index = 0;
    for (int c = 0; c < 8; ++c) index |= int{isInside(grid.samples[cornerOffset[c]].w)} << c;
    out.reserve(5);
    addCellTriangles(grid.samples, cornerOffset, index, out);
    return;
  }
  const int blocks = (grid.nz + kMaskCells - 1) / kMaskCells;
  const std::size_t columnsJ = static_cast<std::size_t>(grid.ny) + 1;
  const std::size_t maskCount = (static_cast<std::size_t>(grid.nx) + 1) * columnsJ * blocks;
  // A chunk's words fit on the stack; larger grids use the thread's list.
  std::uint64_t localMasks[kLocalMasks];
  std::uint64_t* masks = localMasks;
  if (maskCount > kLocalMasks) {
    std::vector<std::uint64_t>& scratch = maskScratch();
    scratch.resize(maskCount);
    masks = scratch.data();
  }
  for (int i = 0; i <= grid.nx; ++i) {
    for (int j = 0; j <= grid.ny; ++j) {
      const Vector4d* column = grid.samples + i * grid.si + j * grid.sj;
      for (int b = 0; b < blocks; ++b) {
        const int firstCell = b * kMaskCells;
        const int cells = grid.nz - firstCell < kMaskCells ? grid.nz - firstCell : kMaskCells;
        masks[(i * columnsJ + j) * blocks + b] = insideMask(column + firstCell * grid.sk, grid.sk, cells + 1);
      }
    }
  }


  for (int i = 0; i < grid.nx; ++i) {
    for (int j = 0; j < grid.ny; ++j) {
      for (int b = 0; b < blocks; ++b) {
        const std::uint64_t m00 = masks[(i * columnsJ + j) * blocks + b];
        const std::uint64_t m10 = masks[((i + 1) * columnsJ + j) * blocks + b];
        const std::uint64_t m01 = masks[(i * columnsJ + j + 1) * blocks + b];
        const std::uint64_t m11 = masks[((i + 1) * columnsJ + j + 1) * blocks + b];
        const int firstCell = b * kMaskCells;
        const int cells = grid.nz - firstCell < kMaskCells ? grid.nz - firstCell : kMaskCells;
        // A cell is crossed when its eight corners are neither all inside
        // nor all outside: bit k of the corner words at k and k + 1.
        const std::uint64_t all = m00 & m10 & m01 & m11;
        const std::uint64_t any = m00 | m10 | m01 | m11;
        std::uint64_t crossed = (any | any >> 1) & ~(all & all >> 1) & ((std::uint64_t{1} << cells) - 1);
        if (crossed == 0) continue;
        out.reserve(5 * static_cast<std::size_t>(cells));
        while (crossed != 0) {
          const int k = __builtin_ctzll(crossed);
          crossed &= crossed - 1;
          const int index = cubeIndexAt(m00, m10, m01, m11, k);
          const Vector4d* cell = grid.samples + i * grid.si + j * grid.sj + (firstCell + k) * grid.sk;
          addCellTriangles(cell, cornerOffset, index, out);
        }
      }
    }
  }
}

// Reads a chunk layer at a step through strides.
GridView chunkView(const Vector4d* samples, int step) {
  const int n = cellsForStep(step);
  const std::ptrdiff_t k = step;
  return GridView{samples, n, n, n, k * kChunkSamplesPerAxis * kChunkSamplesPerAxis, k * kChunkSamplesPerAxis, k};
}

std::vector<SurfaceTriangle>& surfaceScratch() {
  thread_local std::vector<SurfaceTriangle> triangles;
  return triangles;
}

void toMeshTriangles(const std::vector<SurfaceTriangle>& surface, std::vector<MeshTriangle>& triangles) {
  triangles.clear();
  triangles.reserve(surface.size());
  for (const SurfaceTriangle& s : surface) {
    MeshTriangle triangle;
    for (int v = 0; v < 3; ++v) {
      triangle.m_Vertex[v].m_Position = s.corner[v];
      triangle.m_Vertex[v].m_Normal = s.normal;
    }
    triangles.push_back(triangle);
  }
}

}  // namespace

int cellsForStep(int step) {
  switch (step) {
    case 1: return 8;
    case 2: return 4;
    case 4: return 2;
    default: return 1;
  }
}

bool isSupportedStep(int step) { return step == 1 || step == 2 || step == 4 || step == 8; }

namespace {

// Polygonises the chunk at the step when it can (an unsupported step is
// logged and refused).
template <class Out>
bool polygoniseChunkInto(const Vector4d* samples, Out& out, int step) {
  if (!isSupportedStep(step)) {
    GRELK_WARN("Marching cubes: unsupported sample step " << step << ", chunk not polygonised");
    return false;
  }
  if (samples == nullptr) return false;
  polygoniseGrid(chunkView(samples, step), out);
  return true;
}

}  // namespace

bool polygoniseChunk(const Vector4d* samples, std::vector<SurfaceTriangle>& triangles, int step) {
  triangles.clear();
  TriangleListOut out{triangles};
  return polygoniseChunkInto(samples, out, step);
}

bool polygoniseChunk(const Vector4d* samples, SurfaceSink& sink, int step) {
  SinkOut out{sink};
  return polygoniseChunkInto(samples, out, step);
}

bool polygoniseChunk(const Vector4d* samples, std::vector<MeshTriangle>& triangles, int step) {
  std::vector<SurfaceTriangle>& surface = surfaceScratch();
  const bool done = polygoniseChunk(samples, surface, step);
  toMeshTriangles(surface, triangles);
  return done;
}

// The grid of nx x ny x nz cells of samples stored k fastest, then j.
GridView denseGrid(int nx, int ny, int nz, const Vector4d* samples) {
  const std::ptrdiff_t sk = 1;
  const std::ptrdiff_t sj = static_cast<std::ptrdiff_t>(nz) + 1;
  const std::ptrdiff_t si = (static_cast<std::ptrdiff_t>(ny) + 1) * sj;
  return GridView{samples, nx, ny, nz, si, sj, sk};
}

void marchingCubes(int nx, int ny, int nz, const Vector4d* samples, std::vector<SurfaceTriangle>& triangles) {
  triangles.clear();
  if (nx <= 0 || ny <= 0 || nz <= 0 || samples == nullptr) return;
  TriangleListOut out{triangles};
  polygoniseGrid(denseGrid(nx, ny, nz, samples), out);
}

void marchingCubes(int nx, int ny, int nz, const Vector4d* samples, SurfaceSink& sink) {
  if (nx <= 0 || ny <= 0 || nz <= 0 || samples == nullptr) return;
  SinkOut out{sink};
  polygoniseGrid(denseGrid(nx, ny, nz, samples), out);
}

void marchingCubes(int nx, int ny, int nz, const Vector4d* samples, std::vector<MeshTriangle>& triangles) {
  std::vector<SurfaceTriangle>& surface = surfaceScratch();
  marchingCubes(nx, ny, nz, samples, surface);
  toMeshTriangles(surface, triangles);
}

Vector4d interpolateVertex(const Vector4d& a, const Vector4d& b) { return edgeVertex(a, b); }

}  // namespace grelk
