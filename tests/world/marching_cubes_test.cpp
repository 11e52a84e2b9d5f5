#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "game/world/GridStructure.h"
#include "game/world/MarchingCubes.h"
#include "game/world/MarchingCubesTables.h"
#include "tests/world/HandedTriangles.h"
#include "tests/world/LogCapture.h"

namespace {

using framework::Vector4d;
using framework::MeshTriangle;

const double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// One cell whose corner n is inside (density -1) when bit n of index is set.
std::vector<Vector4d> singleCell(int index) {
  std::vector<Vector4d> samples(8);
  for (int c = 0; c < 8; ++c) {
    const int* o = grelk::kCornerOffsets[c];
    samples[(o[0] * 2 + o[1]) * 2 + o[2]] = Vector4d(o[0], o[1], o[2], (index >> c) & 1 ? -1.0 : 1.0);
  }
  return samples;
}

// A chunk layer with sample (i, j, k) at (i, j, k) and the given density.
std::vector<Vector4d> chunkSamples(const std::function<double(double, double, double)>& density) {
  std::vector<Vector4d> samples(grelk::kSampleCount);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      for (int k = 0; k < 9; ++k) samples[(i * 9 + j) * 9 + k] = Vector4d(i, j, k, density(i, j, k));
  return samples;
}

Vector4d cornerPosition(int corner) {
  const int* o = grelk::kCornerOffsets[corner];
  return Vector4d(o[0], o[1], o[2], 0);
}

Vector4d edgeMidpoint(int edge) {
  return (cornerPosition(grelk::kEdgeCorners[edge][0]) + cornerPosition(grelk::kEdgeCorners[edge][1])) * 0.5;
}

// The trilinear density of a single cell at a point.
double trilinear(int index, const Vector4d& p) {
  double sum = 0;
  for (int c = 0; c < 8; ++c) {
    const int* o = grelk::kCornerOffsets[c];
    const double weight = (o[0] ? p.x : 1 - p.x) * (o[1] ? p.y : 1 - p.y) * (o[2] ? p.z : 1 - p.z);
    sum += weight * ((index >> c) & 1 ? -1.0 : 1.0);
  }
  return sum;
}

TEST(MarchingCubesTables, EdgeTableFlagsExactlyTheEdgesThatChangeSide) {
  EXPECT_EQ(grelk::kEdgeTable[0], 0);
  EXPECT_EQ(grelk::kEdgeTable[1], 0x109);
  EXPECT_EQ(grelk::kEdgeTable[255], 0);
  for (int index = 0; index < 256; ++index) {
    int expected = 0;
    for (int e = 0; e < 12; ++e) {
      const bool a = (index >> grelk::kEdgeCorners[e][0]) & 1;
      const bool b = (index >> grelk::kEdgeCorners[e][1]) & 1;
      if (a != b) expected |= 1 << e;
    }
    EXPECT_EQ(grelk::kEdgeTable[index], expected) << index;
  }
}

TEST(MarchingCubesTables, KnownRows) {
  const std::vector<std::pair<int, std::vector<int>>> rows = {
      {0, {}}, {1, {0, 8, 3}}, {3, {1, 8, 3, 9, 8, 1}}, {254, {0, 3, 8}}, {255, {}}};
  for (const auto& [index, edges] : rows) {
    for (int i = 0; i < 16; ++i) {
      const int expected = i < static_cast<int>(edges.size()) ? edges[i] : -1;
      EXPECT_EQ(grelk::kTriangleTable[index][i], expected) << "row " << index << " entry " << i;
    }
  }
}

// Each row must use exactly the crossing edges, close up inside the cube
// (open edges lie on the cube's faces and meet every crossing edge of the
// face once) and turn all its triangles the same way. A single wrong number
// in the table breaks one of these.
TEST(MarchingCubesTables, EveryRowIsAClosedConsistentlyTurnedPatch) {
  std::vector<std::set<int>> faces;
  for (int axis = 0; axis < 3; ++axis) {
    for (int value = 0; value < 2; ++value) {
      std::set<int> face;
      for (int e = 0; e < 12; ++e) {
        const int* a = grelk::kCornerOffsets[grelk::kEdgeCorners[e][0]];
        const int* b = grelk::kCornerOffsets[grelk::kEdgeCorners[e][1]];
        if (a[axis] == value && b[axis] == value) face.insert(e);
      }
      faces.push_back(face);
    }
  }
  for (int index = 0; index < 256; ++index) {
    const std::int32_t* row = grelk::kTriangleTable[index];
    std::set<int> used;
    std::map<std::pair<int, int>, int> directed;
    int n = 0;
    for (; n < 5 && row[3 * n] != -1; ++n) {
      const int t[3] = {row[3 * n], row[3 * n + 1], row[3 * n + 2]};
      ASSERT_TRUE(t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) << index;
      for (int v = 0; v < 3; ++v) {
        used.insert(t[v]);
        ++directed[{t[v], t[(v + 1) % 3]}];
      }
      // Table order turns the face normal toward the outside (air).
      const Vector4d a = edgeMidpoint(t[0]), b = edgeMidpoint(t[1]), c = edgeMidpoint(t[2]);
      const Vector4d normal = (b - a).cross(c - a);
      const Vector4d centre = (a + b + c) * (1.0 / 3.0);
      const double h = 1e-4;
      const Vector4d gradient(trilinear(index, centre + Vector4d(h, 0, 0, 0)) - trilinear(index, centre - Vector4d(h, 0, 0, 0)),
                              trilinear(index, centre + Vector4d(0, h, 0, 0)) - trilinear(index, centre - Vector4d(0, h, 0, 0)),
                              trilinear(index, centre + Vector4d(0, 0, h, 0)) - trilinear(index, centre - Vector4d(0, 0, h, 0)), 0);
      EXPECT_GT(normal.dot(gradient), 0.0) << "row " << index << " triangle " << n;
    }
    for (int i = 3 * n; i < 16; ++i) EXPECT_EQ(row[i], -1) << index;
    std::set<int> crossing;
    for (int e = 0; e < 12; ++e)
      if (grelk::kEdgeTable[index] & (1 << e)) crossing.insert(e);
    EXPECT_EQ(used, crossing) << index;

    std::map<int, int> touchesPerFace[6];
    for (const auto& [edge, count] : directed) {
      EXPECT_EQ(count, 1) << "row " << index << " repeats a directed edge";
      if (directed.count({edge.second, edge.first})) continue;  // inner edge, turned both ways
      bool onFace = false;
      for (int f = 0; f < 6; ++f) {
        if (faces[f].count(edge.first) && faces[f].count(edge.second)) {
          onFace = true;
          ++touchesPerFace[f][edge.first];
          ++touchesPerFace[f][edge.second];
        }
      }
      EXPECT_TRUE(onFace) << "row " << index << " has an open edge inside the cube";
    }
    for (int f = 0; f < 6; ++f) {
      for (int e : faces[f]) EXPECT_EQ(touchesPerFace[f][e], crossing.count(e) ? 1 : 0) << index;
    }
  }
}

TEST(MarchingCubes, UniformGridsGiveNoTriangles) {
  for (double d : {1.0, 0.0, -1.0, kNotANumber}) {
    std::vector<MeshTriangle> out(3);
    grelk::marchingCubes(8, 8, 8, chunkSamples([d](double, double, double) { return d; }).data(), out);
    EXPECT_TRUE(out.empty()) << d;
  }
}

TEST(MarchingCubes, OnlyCornerZeroInsideGivesOneTriangleOnEdges3_8_0) {
  const auto samples = singleCell(1);
  std::vector<MeshTriangle> out;
  grelk::marchingCubes(1, 1, 1, samples.data(), out);
  ASSERT_EQ(out.size(), 1u);
  // Row 1 lists edges 0, 8, 3; the stored corners are reversed.
  EXPECT_EQ(out[0].m_Vertex[0].m_Position, Vector4d(0, 0, 0.5, 0));  // edge 3
  EXPECT_EQ(out[0].m_Vertex[1].m_Position, Vector4d(0, 0.5, 0, 0));  // edge 8
  EXPECT_EQ(out[0].m_Vertex[2].m_Position, Vector4d(0.5, 0, 0, 0));  // edge 0
  // Flat normal, unit length, w exactly 0; other fields keep their defaults.
  for (int v = 0; v < 3; ++v) {
    EXPECT_NEAR(out[0].m_Vertex[v].m_Normal.length(), 1.0, 1e-12);
    EXPECT_EQ(out[0].m_Vertex[v].m_Normal.w, 0.0);
    EXPECT_EQ(out[0].m_Vertex[v].m_Normal, out[0].m_Vertex[0].m_Normal);
    EXPECT_EQ(out[0].m_Vertex[v].m_TexCoords, framework::TextureCoordinates());
    EXPECT_EQ(out[0].m_Vertex[v].m_Blend, 1.0);
  }
  // The reversed order turns the normal into the solid, toward corner 0.
  EXPECT_LT(out[0].m_Vertex[0].m_Normal.dot(Vector4d(1, 1, 1, 0)), 0.0);
}

// Over all 256 cases through the real function: the output turns every
// triangle the reverse of the table, toward the solid.
TEST(MarchingCubes, AllCasesProduceTheTableTrianglesReversed) {
  for (int index = 0; index < 256; ++index) {
    const auto samples = singleCell(index);
    std::vector<MeshTriangle> out;
    grelk::marchingCubes(1, 1, 1, samples.data(), out);
    const std::int32_t* row = grelk::kTriangleTable[index];
    std::size_t n = 0;
    while (n < 5 && row[3 * n] != -1) ++n;
    ASSERT_EQ(out.size(), n) << index;
    for (std::size_t t = 0; t < n; ++t) {
      EXPECT_EQ(out[t].m_Vertex[0].m_Position, edgeMidpoint(row[3 * t + 2])) << index;
      EXPECT_EQ(out[t].m_Vertex[1].m_Position, edgeMidpoint(row[3 * t + 1])) << index;
      EXPECT_EQ(out[t].m_Vertex[2].m_Position, edgeMidpoint(row[3 * t])) << index;
    }
  }
}

TEST(MarchingCubes, DensityZeroIsInsideAndItsCornerIsTheVertex) {
  auto samples = singleCell(0);
  samples[0].w = 0.0;  // corner 0
  std::vector<MeshTriangle> out;
  grelk::marchingCubes(1, 1, 1, samples.data(), out);
  ASSERT_EQ(out.size(), 1u);
  for (int v = 0; v < 3; ++v) EXPECT_EQ(out[0].m_Vertex[v].m_Position, Vector4d(0, 0, 0, 0));

  EXPECT_EQ(grelk::interpolateVertex(Vector4d(1, 2, 3, 0.0), Vector4d(4, 5, 6, 2.0)), Vector4d(1, 2, 3, 0.0));
  EXPECT_EQ(grelk::interpolateVertex(Vector4d(1, 2, 3, 0.5), Vector4d(4, 5, 6, 0.5)), Vector4d(1, 2, 3, 0.5));
  const Vector4d mid = grelk::interpolateVertex(Vector4d(0, 0, 0, -1.0), Vector4d(4, 0, 0, 3.0));
  EXPECT_DOUBLE_EQ(mid.x, 1.0);
  EXPECT_NEAR(mid.w, 0.0, 1e-15);
}

// A sample that is not a number counts as air; the surface must still come
// out in finite numbers, or the mesh and the collision shape break.
TEST(MarchingCubes, NotANumberDensityIsAirAndGivesFinitePositions) {
  auto samples = singleCell(1);
  for (int i = 1; i < 8; ++i) samples[i].w = kNotANumber;
  std::vector<MeshTriangle> out;
  grelk::marchingCubes(1, 1, 1, samples.data(), out);
  ASSERT_EQ(out.size(), 1u);
  for (int v = 0; v < 3; ++v) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_TRUE(std::isfinite(out[0].m_Vertex[v].m_Position[c])) << v << "," << c;
      EXPECT_TRUE(std::isfinite(out[0].m_Vertex[v].m_Normal[c])) << v << "," << c;
    }
  }
  EXPECT_EQ(out[0].m_Vertex[0].m_Position, Vector4d(0, 0, 0.5, 0));  // -1 to 1.0: half way

  const double inf = std::numeric_limits<double>::infinity();
  const Vector4d a(0, 0, 0, -1.0), b(2, 0, 0, inf), c(2, 0, 0, -inf), d(4, 0, 0, 1.0);
  EXPECT_EQ(grelk::interpolateVertex(a, b), a);
  EXPECT_EQ(grelk::interpolateVertex(c, d), d);
  EXPECT_EQ(grelk::interpolateVertex(c, b), c);
  const Vector4d fromNaN = grelk::interpolateVertex(Vector4d(0, 0, 0, kNotANumber), Vector4d(3, 0, 0, -2.0));
  EXPECT_DOUBLE_EQ(fromNaN.x, 1.0);
}

TEST(MarchingCubes, ReplacesTheListAndKeepsTheIsoLevelInW) {
  const auto samples = chunkSamples([](double x, double y, double z) {
    return std::sqrt((x - 4) * (x - 4) + (y - 4) * (y - 4) + (z - 4) * (z - 4)) - 3.1;
  });
  std::vector<MeshTriangle> out(1000);
  grelk::marchingCubes(8, 8, 8, samples.data(), out);
  ASSERT_FALSE(out.empty());
  ASSERT_LT(out.size(), 1000u);
  for (const auto& t : out) {
    for (int v = 0; v < 3; ++v) {
      EXPECT_NEAR(t.m_Vertex[v].m_Position.w, 0.0, 1e-12);
      EXPECT_EQ(t.m_Vertex[v].m_Normal.w, 0.0);
    }
  }
}

// A sphere well inside the chunk must come out watertight: every edge of the
// triangle soup belongs to exactly two triangles, turned opposite ways.
TEST(MarchingCubes, ASphereIsWatertight) {
  const auto samples = chunkSamples([](double x, double y, double z) {
    return std::sqrt((x - 4.2) * (x - 4.2) + (y - 3.9) * (y - 3.9) + (z - 4.1) * (z - 4.1)) - 2.7;
  });
  std::vector<MeshTriangle> out;
  grelk::marchingCubes(8, 8, 8, samples.data(), out);
  ASSERT_GT(out.size(), 50u);
  using Key = std::tuple<long long, long long, long long>;
  auto key = [](const Vector4d& p) {
    return Key(std::llround(p.x * 1e6), std::llround(p.y * 1e6), std::llround(p.z * 1e6));
  };
  std::map<std::pair<Key, Key>, int> directed;
  for (const auto& t : out) {
    for (int v = 0; v < 3; ++v) {
      const Key a = key(t.m_Vertex[v].m_Position), b = key(t.m_Vertex[(v + 1) % 3].m_Position);
      if (a == b) continue;  // a degenerate triangle's collapsed edge
      ++directed[{a, b}];
    }
  }
  for (const auto& [edge, count] : directed) {
    EXPECT_EQ(count, 1);
    EXPECT_EQ(directed.count({edge.second, edge.first}), 1u);
  }
}

// A flat surface at y = 3.3 cut at each level of detail: 8, 4, 2 or 1 cells
// per side, two triangles per cell, and the surface stays at 3.3 because
// the density is linear in y.
TEST(PolygoniseChunk, StepsSubsampleTheCornerSamples) {
  const auto samples = chunkSamples([](double, double y, double) { return y - 3.3; });
  const std::pair<int, std::size_t> cases[] = {{1, 128}, {2, 32}, {4, 8}, {8, 2}};
  for (const auto& [step, triangles] : cases) {
    std::vector<MeshTriangle> out;
    EXPECT_TRUE(grelk::polygoniseChunk(samples.data(), out, step));
    ASSERT_EQ(out.size(), triangles) << step;
    for (const auto& t : out) {
      for (int v = 0; v < 3; ++v) {
        EXPECT_NEAR(t.m_Vertex[v].m_Position.y, 3.3, 1e-12);
        EXPECT_EQ(std::fmod(t.m_Vertex[v].m_Position.x, step), 0.0) << "x on a kept sample column";
      }
    }
  }
  EXPECT_EQ(grelk::cellsForStep(1), 8);
  EXPECT_EQ(grelk::cellsForStep(2), 4);
  EXPECT_EQ(grelk::cellsForStep(4), 2);
  EXPECT_EQ(grelk::cellsForStep(8), 1);
  EXPECT_EQ(grelk::cellsForStep(3), 1);
}

TEST(PolygoniseChunk, StepEightSeesOnlyTheEightChunkCorners) {
  // Solid everywhere but the chunk corners, of which only (0, 0, 0) is solid.
  auto samples = chunkSamples([](double, double, double) { return -1.0; });
  for (int i : {0, 8})
    for (int j : {0, 8})
      for (int k : {0, 8}) samples[(i * 9 + j) * 9 + k].w = (i + j + k == 0) ? -1.0 : 1.0;
  std::vector<MeshTriangle> out;
  ASSERT_TRUE(grelk::polygoniseChunk(samples.data(), out, 8));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].m_Vertex[0].m_Position, Vector4d(0, 0, 4, 0));
}

// Any other step used to read the subsampled grid past its end.
TEST(PolygoniseChunk, UnsupportedStepsAreRefusedWithAWarning) {
  const auto samples = chunkSamples([](double x, double, double) { return x - 3.5; });
  for (int step : {0, -1, 3, 5, 6, 7, 9, 16, 1000}) {
    worldtest::LogCapture log;
    std::vector<MeshTriangle> out(4);
    EXPECT_FALSE(grelk::polygoniseChunk(samples.data(), out, step)) << step;
    EXPECT_TRUE(out.empty()) << step;
    EXPECT_TRUE(log.contains("[warn ] Marching cubes: unsupported sample step")) << step;

    worldtest::LogCapture sinkLog;
    worldtest::HandedTriangles handed;
    EXPECT_FALSE(grelk::polygoniseChunk(samples.data(), handed, step)) << step;
    EXPECT_TRUE(handed.corners.empty()) << step;
    EXPECT_TRUE(sinkLog.contains("[warn ] Marching cubes: unsupported sample step")) << step;
  }
}

}  // namespace
