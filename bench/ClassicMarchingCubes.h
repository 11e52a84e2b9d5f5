#pragma once
// Marching cubes in its plain textbook form over the game's own tables
// (game/world/MarchingCubesTables.h): for every cell the eight corner
// densities, the cube index, the flagged edges interpolated, the row's
// triangles written out. No shortcuts: it is the floor that the game's
// polygoniser is timed against (bench/marching_cubes_bench.cpp) and the
// reference its triangles are compared with (tests/world).
//
// It keeps the promises of game/world/MarchingCubes.h on its own: NaN
// density is air, an infinite density puts the point on the other corner,
// a quotient that overflows falls back to the weighted mean, corners come
// out reversed, the normal is the flat face normal.
#include <cmath>
#include <cstddef>
#include <vector>

#include "game/world/MarchingCubes.h"
#include "game/world/MarchingCubesTables.h"

namespace classic {

using framework::Vector4d;
using grelk::SurfaceTriangle;

inline Vector4d edgePoint(Vector4d a, Vector4d b) {
  if (std::isnan(a.w)) a.w = 1.0;
  if (std::isnan(b.w)) b.w = 1.0;
  if (a.w == b.w) return a;
  if (std::isinf(a.w)) return std::isinf(b.w) ? a : b;
  if (std::isinf(b.w)) return a;
  const Vector4d point = a + ((b - a) / (b.w - a.w)) * (0.0 - a.w);
  const auto finite = [](const Vector4d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
  };
  if (finite(point) || !finite(a) || !finite(b)) return point;
  double t = (0.0 - a.w) / (b.w - a.w);
  if (!(t >= 0.0)) t = std::isnan(t) ? 0.5 : 0.0;
  if (t > 1.0) t = 1.0;
  return a * (1.0 - t) + b * t;
}

// nx x ny x nz cells; sample (i, j, k) at samples[i si + j sj + k sk].
inline void polygonise(const Vector4d* samples, int nx, int ny, int nz, std::ptrdiff_t si, std::ptrdiff_t sj,
                       std::ptrdiff_t sk, std::vector<SurfaceTriangle>& out) {
  out.clear();
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      for (int k = 0; k < nz; ++k) {
        const Vector4d* corner[8];
        int index = 0;
        for (int c = 0; c < 8; ++c) {
          const int* o = grelk::kCornerOffsets[c];
          corner[c] = samples + (i + o[0]) * si + (j + o[1]) * sj + (k + o[2]) * sk;
          if (corner[c]->w <= 0.0) index |= 1 << c;
        }
        const int edges = grelk::kEdgeTable[index];
        if (edges == 0) continue;
        Vector4d points[12];
        for (int e = 0; e < 12; ++e) {
          if (edges & (1 << e)) points[e] = edgePoint(*corner[grelk::kEdgeCorners[e][0]], *corner[grelk::kEdgeCorners[e][1]]);
        }
        const std::int32_t* row = grelk::kTriangleTable[index];
        for (int g = 0; g < 5 && row[3 * g] != -1; ++g) {
          SurfaceTriangle t;
          t.corner[0] = points[row[3 * g + 2]];
          t.corner[1] = points[row[3 * g + 1]];
          t.corner[2] = points[row[3 * g]];
          t.normal = (t.corner[1] - t.corner[0]).cross(t.corner[2] - t.corner[0]).normalize();
          out.push_back(t);
        }
      }
    }
  }
}

// A chunk layer (9 x 9 x 9 samples) at a sample step of 1, 2, 4 or 8.
inline void polygoniseChunk(const Vector4d* samples, std::vector<SurfaceTriangle>& out, int step) {
  const int n = 8 / step;
  polygonise(samples, n, n, n, 81 * step, 9 * step, step, out);
}

inline void marchingCubes(int nx, int ny, int nz, const Vector4d* samples, std::vector<SurfaceTriangle>& out) {
  const std::ptrdiff_t sj = nz + 1;
  polygonise(samples, nx, ny, nz, (ny + 1) * sj, sj, 1, out);
}

}  // namespace classic
