#include "game/world/MarchingCubes.h"

#include <array>
#include <cmath>

#include "framework/platform/Logging.h"
#include "game/world/MarchingCubesTables.h"

namespace grelk {

namespace {

constexpr int kChunkSamplesPerAxis = 9;
constexpr double kAir = 1.0;

// Triangles per cube index, so that the output is sized once.
const std::array<int, 256>& triangleCounts() {
  static const std::array<int, 256> counts = [] {
    std::array<int, 256> c{};
    for (int index = 0; index < 256; ++index) {
      int n = 0;
      while (n < 5 && kTriangleTable[index][3 * n] != -1) ++n;
      c[index] = n;
    }
    return c;
  }();
  return counts;
}

bool isInside(double density) { return density <= 0.0; }

int cubeIndexOf(const Vector4d (&corners)[8]) {
  int index = 0;
  for (int c = 0; c < 8; ++c) {
    if (isInside(corners[c].w)) index |= 1 << c;
  }
  return index;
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

bool polygoniseChunk(const Vector4d* samples, std::vector<MeshTriangle>& triangles, int step) {
  triangles.clear();
  if (!isSupportedStep(step)) {
    GRELK_WARN("Marching cubes: unsupported sample step " << step << ", chunk not polygonised");
    return false;
  }
  if (samples == nullptr) return false;
  const int n = cellsForStep(step);
  const int side = n + 1;
  std::vector<Vector4d> reduced(static_cast<std::size_t>(side) * side * side);
  std::size_t out = 0;
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      for (int k = 0; k < side; ++k) {
        const int source = ((i * step) * kChunkSamplesPerAxis + j * step) * kChunkSamplesPerAxis + k * step;
        reduced[out++] = samples[source];
      }
    }
  }
  marchingCubes(n, n, n, reduced.data(), triangles);
  return true;
}

void marchingCubes(int nx, int ny, int nz, const Vector4d* samples, std::vector<MeshTriangle>& triangles) {
  triangles.clear();
  if (nx <= 0 || ny <= 0 || nz <= 0 || samples == nullptr) return;
  const int sy = ny + 1;
  const int sz = nz + 1;
  const auto sampleAt = [&](int i, int j, int k) -> const Vector4d& {
    return samples[(static_cast<std::size_t>(i) * sy + j) * sz + k];
  };
  const auto& counts = triangleCounts();

  // First pass: how many triangles, so the list is sized exactly once.
  std::size_t total = 0;
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      for (int k = 0; k < nz; ++k) {
        int index = 0;
        for (int c = 0; c < 8; ++c) {
          const Vector4d& s = sampleAt(i + kCornerOffsets[c][0], j + kCornerOffsets[c][1], k + kCornerOffsets[c][2]);
          if (isInside(s.w)) index |= 1 << c;
        }
        total += static_cast<std::size_t>(counts[index]);
      }
    }
  }
  triangles.reserve(total);

  Vector4d corners[8];
  Vector4d edgeVertices[12];
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      for (int k = 0; k < nz; ++k) {
        for (int c = 0; c < 8; ++c) {
          corners[c] = sampleAt(i + kCornerOffsets[c][0], j + kCornerOffsets[c][1], k + kCornerOffsets[c][2]);
        }
        const int index = cubeIndexOf(corners);
        const int edges = kEdgeTable[index];
        if (edges == 0) continue;
        for (int e = 0; e < 12; ++e) {
          if (edges & (1 << e)) {
            edgeVertices[e] = interpolateVertex(corners[kEdgeCorners[e][0]], corners[kEdgeCorners[e][1]]);
          }
        }
        const std::int32_t* row = kTriangleTable[index];
        for (int g = 0; g < 5 && row[3 * g] != -1; ++g) {
          MeshTriangle triangle;
          triangle.m_Vertex[0].m_Position = edgeVertices[row[3 * g + 2]];
          triangle.m_Vertex[1].m_Position = edgeVertices[row[3 * g + 1]];
          triangle.m_Vertex[2].m_Position = edgeVertices[row[3 * g]];
          const Vector4d& v0 = triangle.m_Vertex[0].m_Position;
          const Vector4d normal =
              (triangle.m_Vertex[1].m_Position - v0).cross(triangle.m_Vertex[2].m_Position - v0).normalize();
          for (auto& vertex : triangle.m_Vertex) vertex.m_Normal = normal;
          triangles.push_back(triangle);
        }
      }
    }
  }
}

Vector4d interpolateVertex(const Vector4d& a, const Vector4d& b) {
  Vector4d first = a;
  Vector4d second = b;
  if (std::isnan(first.w)) first.w = kAir;
  if (std::isnan(second.w)) second.w = kAir;
  const double da = first.w;
  const double db = second.w;
  if (da == db) return first;
  if (std::isinf(da)) return std::isinf(db) ? first : second;
  if (std::isinf(db)) return first;
  return first + ((second - first) / (db - da)) * (0.0 - da);
}

}  // namespace grelk
