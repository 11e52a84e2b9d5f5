// The game's polygoniser skips uncrossed cells and reads the chunk through
// strides; whatever it skips, it must give the triangles of the plain
// textbook loop over the same tables (the benchmark's floor), bit for bit,
// in the same order, on every kind of grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bench/ClassicMarchingCubes.h"
#include "bench/StartAreaChunks.h"
#include "game/world/GridStructure.h"
#include "game/world/MarchingCubes.h"
#include "tests/world/HandedTriangles.h"

namespace {

using framework::MeshTriangle;
using framework::Vector4d;
using grelk::SurfaceTriangle;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const double kTiny = std::numeric_limits<double>::denorm_min();

// Samples of a grid of cells nx x ny x nz at (i, j, k) + offset, with the
// density of that position.
std::vector<Vector4d> grid(int nx, int ny, int nz, const std::function<double(const Vector4d&)>& density,
                           const Vector4d& offset = Vector4d()) {
  std::vector<Vector4d> samples;
  for (int i = 0; i <= nx; ++i)
    for (int j = 0; j <= ny; ++j)
      for (int k = 0; k <= nz; ++k) {
        Vector4d p = Vector4d(i, j, k, 0) + offset;
        p.w = density(p);
        samples.push_back(p);
      }
  return samples;
}

std::vector<Vector4d> chunk(const std::function<double(const Vector4d&)>& density,
                            const Vector4d& offset = Vector4d(-0.5, -0.5, -0.5, 0)) {
  return grid(8, 8, 8, density, offset);
}

// Densities drawn at random in [-1, 1], with some samples replaced by the
// given odd values.
std::vector<Vector4d> randomChunk(unsigned seed, const std::vector<double>& oddValues) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<Vector4d> samples = chunk([&](const Vector4d&) { return uniform(random); });
  for (std::size_t i = 0; !oddValues.empty() && i < samples.size(); i += 3) {
    samples[i].w = oddValues[(i / 3) % oddValues.size()];
  }
  return samples;
}

bool sameBits(const std::vector<SurfaceTriangle>& a, const std::vector<SurfaceTriangle>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

// Positions and normals finite; the fourth position component too unless
// the grid holds infinite densities (a corner on one is taken whole).
bool allFinite(const std::vector<SurfaceTriangle>& triangles, bool infiniteDensities) {
  for (const SurfaceTriangle& t : triangles) {
    for (const Vector4d& v : {t.corner[0], t.corner[1], t.corner[2], t.normal}) {
      for (int c = 0; c < (infiniteDensities ? 3 : 4); ++c) {
        if (!std::isfinite(v[c])) return false;
      }
    }
    for (int c = 0; c < 4; ++c) {
      if (!std::isfinite(t.normal[c])) return false;
    }
  }
  return true;
}

struct Case {
  std::string name;
  std::vector<Vector4d> samples;
  bool surface;  // some level has triangles
  bool infiniteDensities = false;
};

std::vector<Case> chunkCases() {
  std::vector<Case> cases = {
      {"flat", chunk([](const Vector4d& p) { return p.y - 3.3; }), true},
      {"sphere", chunk([](const Vector4d& p) { return std::sqrt((p - Vector4d(4, 3.7, 4.2, 0)).lengthSquared()) - 3.1; }),
       true},
      {"random", randomChunk(7, {}), true},
      {"all solid", chunk([](const Vector4d&) { return -1.0; }), false},
      {"all air", chunk([](const Vector4d&) { return 1.0; }), false},
      {"zero densities", chunk([](const Vector4d& p) { return std::round(p.y + 0.5) - 4.0; }), true},
      {"not-a-number densities", randomChunk(11, {kNaN}), true},
      {"infinite densities", randomChunk(13, {kInf, -kInf}), true, true},
      {"subnormal densities", randomChunk(17, {kTiny, -kTiny, 0.0, -0.0}), true},
  };
  // The terrain of a new world's start area, as the islands generate it.
  // A chunk with solid and air samples has a crossed cell at full detail.
  for (const grelk::DensityLayer& layer : bench::startAreaTerrain()) {
    const framework::ChunkIndex& index = layer.getChunkIndex();
    bool solid = false, air = false;
    for (int s = 0; s < grelk::kSampleCount; ++s) (layer[s].w <= 0.0 ? solid : air) = true;
    cases.push_back({"start chunk " + std::to_string(index.x) + "_" + std::to_string(index.y) + "_" +
                         std::to_string(index.z),
                     std::vector<Vector4d>(layer.data(), layer.data() + grelk::kSampleCount), solid && air});
  }
  // The grid need not be regular: positions are read from the samples.
  std::mt19937 random(23);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  Case irregular{"irregular positions", randomChunk(29, {}), true};
  for (Vector4d& s : irregular.samples) s = s + Vector4d(jitter(random), jitter(random), jitter(random), 0);
  cases.push_back(irregular);
  return cases;
}

TEST(MarchingCubesClassic, ChunkLevelsGiveTheClassicTriangles) {
  for (const Case& c : chunkCases()) {
    std::size_t triangles = 0;
    for (int step : {1, 2, 4, 8}) {
      std::vector<SurfaceTriangle> game, reference;
      ASSERT_TRUE(grelk::polygoniseChunk(c.samples.data(), game, step));
      classic::polygoniseChunk(c.samples.data(), reference, step);
      EXPECT_TRUE(sameBits(game, reference)) << c.name << " at step " << step << ": " << game.size() << " against "
                                             << reference.size() << " triangles";
      EXPECT_TRUE(allFinite(game, c.infiniteDensities)) << c.name << " at step " << step;
      triangles += game.size();

      worldtest::HandedTriangles handed;
      ASSERT_TRUE(grelk::polygoniseChunk(c.samples.data(), handed, step));
      EXPECT_TRUE(worldtest::sameHandedCorners(handed, game)) << c.name << " handed on at step " << step;

      // The record form holds the same triangles and leaves the rest at its
      // defaults.
      std::vector<MeshTriangle> records;
      ASSERT_TRUE(grelk::polygoniseChunk(c.samples.data(), records, step));
      ASSERT_EQ(records.size(), game.size()) << c.name;
      for (std::size_t t = 0; t < records.size(); ++t) {
        for (int v = 0; v < 3; ++v) {
          const framework::MeshVertex& vertex = records[t].m_Vertex[v];
          EXPECT_EQ(std::memcmp(&vertex.m_Position, &game[t].corner[v], sizeof(Vector4d)), 0) << c.name;
          EXPECT_EQ(std::memcmp(&vertex.m_Normal, &game[t].normal, sizeof(Vector4d)), 0) << c.name;
          EXPECT_EQ(vertex.m_TexCoords, framework::TextureCoordinates());
          EXPECT_EQ(vertex.m_TexCoords2, framework::TextureCoordinates());
          EXPECT_EQ(vertex.m_Blend, 1.0);
        }
      }
    }
    EXPECT_EQ(triangles > 0, c.surface) << c.name;
  }
}

// Other grid shapes, among them columns longer than one word of inside
// flags (63 cells) and grids one cell thin.
TEST(MarchingCubesClassic, GridsOfAnyShapeGiveTheClassicTriangles) {
  struct Shape {
    int nx, ny, nz;
  };
  const auto wavy = [](const Vector4d& p) { return p.y - 2.2 - std::sin(0.7 * p.x) * std::cos(0.4 * p.z); };
  const auto ball = [](const Vector4d& p) { return std::sqrt((p - Vector4d(1.4, 1.3, 60.2, 0)).lengthSquared()) - 1.9; };
  for (const Shape& s : {Shape{1, 1, 1}, Shape{3, 5, 2}, Shape{1, 6, 9}, Shape{4, 4, 63}, Shape{2, 5, 64},
                         Shape{3, 3, 130}, Shape{40, 6, 1}}) {
    for (const auto& density : {std::function<double(const Vector4d&)>(wavy), std::function<double(const Vector4d&)>(ball)}) {
      const std::vector<Vector4d> samples = grid(s.nx, s.ny, s.nz, density);
      std::vector<SurfaceTriangle> game, reference;
      grelk::marchingCubes(s.nx, s.ny, s.nz, samples.data(), game);
      classic::marchingCubes(s.nx, s.ny, s.nz, samples.data(), reference);
      EXPECT_TRUE(sameBits(game, reference)) << s.nx << " x " << s.ny << " x " << s.nz << ": " << game.size()
                                             << " against " << reference.size() << " triangles";
      worldtest::HandedTriangles handed;
      grelk::marchingCubes(s.nx, s.ny, s.nz, samples.data(), handed);
      EXPECT_TRUE(worldtest::sameHandedCorners(handed, game)) << s.nx << " x " << s.ny << " x " << s.nz << " handed on";
    }
  }
}

// The same list may be filled again and again (the chunk mesher keeps one
// per thread): each call replaces what an earlier, larger call left.
TEST(MarchingCubesClassic, AReusedListHoldsOnlyTheLastGrid) {
  const auto cases = chunkCases();
  std::vector<SurfaceTriangle> reused, reference;
  for (const Case& c : cases) {
    for (int step : {8, 1, 4, 2}) {
      grelk::polygoniseChunk(c.samples.data(), reused, step);
      classic::polygoniseChunk(c.samples.data(), reference, step);
      EXPECT_TRUE(sameBits(reused, reference)) << c.name << " at step " << step;
    }
  }
}

}  // namespace
