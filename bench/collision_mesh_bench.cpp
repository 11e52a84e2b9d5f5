// Cost of the collision mesh of one chunk (Bullet triangles from the mesh
// builder of full detail) and of welding triangles into a mesh, over a few
// sizes so that the fit shows how the cost grows with the triangle count
// (it should be linear; the per_triangle counter must stay flat). Each
// size series is fitted twice: to N, and to the best of the library's
// curves, so that a cost that is not linear shows in the second fit; the
// BM_*Exponent benchmarks fit the exponent itself (time ~ N^e over 260 to
// 16,600 triangles, a new mesh each pass; goal: e at most 1.05). Bullet's own duplicate search
// (every new vertex against every stored one) runs beside the collision
// mesh as the floor it replaced, at the smaller sizes only: it grows with
// the square of the size.
//
// Builders are refilled as the chunk helper refills its own (their memory
// kept), so the series show the welding and not the allocator. Run it
// pinned to two cores: taskset -c 6,7 ./build/bench/collision_mesh_bench
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <time.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/world/ChunkMeshing.h"
#include "game/world/MarchingCubes.h"
#include "game/world/Meshbuilder.h"
#include "game/world/SimplexNoise.h"

namespace {

using framework::Vector4d;

// A rough terrain surface through a grid of cells x 8 x 8 cells starting at
// the corner: heights from the game's noise.
std::vector<Vector4d> noisySurface(int cellsX, const Vector4d& corner) {
  std::vector<Vector4d> samples;
  samples.reserve(std::size_t(cellsX + 1) * 81);
  for (int i = 0; i <= cellsX; ++i)
    for (int j = 0; j < 9; ++j)
      for (int k = 0; k < 9; ++k) {
        Vector4d p = corner + Vector4d(i - 0.5, j - 0.5, k - 0.5, 0);
        p.w = p.y - 4.0 - 3.0 * grelk::simplexNoise3d(2.0, 0.5, 0.15, p.x, p.y, p.z);
        samples.push_back(p);
      }
  return samples;
}

const Vector4d kCorner(24.0, 0.0, 0.0, 0.0);

// The full-detail terrain of one chunk as the meshing pass builds it.
grelk::LevelBuilders meshedChunk() {
  const std::vector<Vector4d> samples = noisySurface(8, kCorner);
  grelk::DensityLayer layer(framework::ChunkIndex(3, 0, 0, 0), grelk::kTerrainLayerOffset);
  for (int i = 0; i < grelk::kSampleCount; ++i) layer[i] = samples[std::size_t(i)];
  const grelk::ChunkMeshSource source{&layer, nullptr, kCorner, nullptr};
  grelk::LevelBuilders builders;
  grelk::buildLevelsOfDetail(source, builders);
  return builders;
}

// Triangles of a surface strip cellsX cells long from the corner (about 2
// per column of cells crossed by the surface).
std::vector<grelk::SurfaceTriangle> surfaceTriangles(int cellsX, const Vector4d& corner = kCorner) {
  const std::vector<Vector4d> samples = noisySurface(cellsX, corner);
  std::vector<grelk::SurfaceTriangle> triangles;
  grelk::marchingCubes(cellsX, 8, 8, samples.data(), triangles);
  return triangles;
}

void countTriangles(benchmark::State& state, std::size_t triangles) {
  state.SetComplexityN(static_cast<std::int64_t>(triangles));
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["per_triangle"] = benchmark::Counter(
      static_cast<double>(triangles), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Bullet's duplicate removal of the same triangles, one by one.
void addWithBulletSearch(const grelk::Meshbuilder& builder, btTriangleMesh& mesh) {
  for (const auto& entry : builder.getBuilders()) {
    for (const grelk::GivenTriangle& t : entry.second.getTriangles()) {
      btVector3 corners[3];
      for (int k = 0; k < 3; ++k) {
        const grelk::GivenCorner& p = t.corner[k];
        corners[k] = btVector3(p.x, p.y, p.z);
      }
      mesh.addTriangle(corners[0], corners[1], corners[2], true);
    }
  }
}

std::size_t triangleCount(const grelk::Meshbuilder& builder) {
  std::size_t triangles = 0;
  for (const auto& entry : builder.getBuilders()) triangles += entry.second.getTriangles().size();
  return triangles;
}

void BM_ChunkCollisionMesh(benchmark::State& state) {
  const grelk::LevelBuilders builders = meshedChunk();
  for (auto _ : state) {
    auto mesh = std::make_unique<btTriangleMesh>();
    builders[0].addToTriangleMesh(mesh.get());
    benchmark::DoNotOptimize(mesh->getNumTriangles());
  }
  countTriangles(state, triangleCount(builders[0]));
}
BENCHMARK(BM_ChunkCollisionMesh)->Unit(benchmark::kMicrosecond);

void BM_ChunkCollisionMeshBulletSearch(benchmark::State& state) {
  const grelk::LevelBuilders builders = meshedChunk();
  for (auto _ : state) {
    auto mesh = std::make_unique<btTriangleMesh>();
    addWithBulletSearch(builders[0], *mesh);
    benchmark::DoNotOptimize(mesh->getNumTriangles());
  }
  countTriangles(state, triangleCount(builders[0]));
}
BENCHMARK(BM_ChunkCollisionMeshBulletSearch)->Unit(benchmark::kMicrosecond);

// Welding: each triangle joined to the stored vertices it shares, into a
// builder refilled each time.
void weldInto(grelk::BuilderImpl& builder, const std::vector<grelk::SurfaceTriangle>& triangles) {
  builder.clear();
  for (const grelk::SurfaceTriangle& t : triangles) builder.addTriangle(t.corner[0], t.corner[1], t.corner[2]);
}

void BM_WeldTriangles(benchmark::State& state) {
  const std::vector<grelk::SurfaceTriangle> triangles = surfaceTriangles(static_cast<int>(state.range(0)));
  grelk::BuilderImpl builder;
  for (auto _ : state) {
    weldInto(builder, triangles);
    benchmark::DoNotOptimize(builder.getMesh().getVertexCount());
  }
  countTriangles(state, triangles.size());
  state.counters["vertices"] = builder.getMesh().getVertexCount();
}
BENCHMARK(BM_WeldTriangles)
    ->RangeMultiplier(2)
    ->Range(8, 512)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
void BM_WeldTrianglesBestFit(benchmark::State& state) { BM_WeldTriangles(state); }
BENCHMARK(BM_WeldTrianglesBestFit)
    ->RangeMultiplier(2)
    ->Range(8, 512)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oAuto);

// The collision mesh of a builder of each size (duplicates removed as the
// chunk's body asks).
grelk::Meshbuilder builderOf(const std::vector<grelk::SurfaceTriangle>& triangles) {
  grelk::Meshbuilder builder;
  for (const grelk::SurfaceTriangle& t : triangles) builder.addTriangle(1, t.corner[0], t.corner[1], t.corner[2]);
  return builder;
}
grelk::Meshbuilder stripBuilder(int cellsX) { return builderOf(surfaceTriangles(cellsX)); }

void BM_CollisionMeshTriangles(benchmark::State& state) {
  const grelk::Meshbuilder builder = stripBuilder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto mesh = std::make_unique<btTriangleMesh>();
    builder.addToTriangleMesh(mesh.get());
    benchmark::DoNotOptimize(mesh->getNumTriangles());
  }
  countTriangles(state, triangleCount(builder));
}
BENCHMARK(BM_CollisionMeshTriangles)
    ->RangeMultiplier(2)
    ->Range(8, 512)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
void BM_CollisionMeshTrianglesBestFit(benchmark::State& state) { BM_CollisionMeshTriangles(state); }
BENCHMARK(BM_CollisionMeshTrianglesBestFit)
    ->RangeMultiplier(2)
    ->Range(8, 512)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oAuto);

// The floor: Bullet's search over every stored vertex, small sizes only.
void BM_CollisionMeshBulletSearch(benchmark::State& state) {
  const grelk::Meshbuilder builder = stripBuilder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto mesh = std::make_unique<btTriangleMesh>();
    addWithBulletSearch(builder, *mesh);
    benchmark::DoNotOptimize(mesh->getNumTriangles());
  }
  countTriangles(state, triangleCount(builder));
}
BENCHMARK(BM_CollisionMeshBulletSearch)
    ->RangeMultiplier(2)
    ->Range(8, 64)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oAuto);

// Processor time of the calling thread, in seconds.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The exponent e of time ~ N^e by least squares over the sizes (log-log),
// from each size's fastest seconds per pass (each pass repeated over at
// least 2 ms of processor time, so the clock's own cost does not count).
// One benchmark iteration runs every size once; the counters give the
// fitted exponent and the nanoseconds per triangle at the ends.
template <class Pass>
void fitExponent(benchmark::State& state, const std::vector<std::size_t>& sizes, const Pass& pass) {
  std::vector<double> best(sizes.size(), 1e30);
  for (auto _ : state) {
    for (std::size_t s = 0; s < sizes.size(); ++s) {
      long long passes = 0;
      const double start = threadSeconds();
      double seconds = 0;
      do {
        pass(s);
        ++passes;
        seconds = threadSeconds() - start;
      } while (seconds < 0.002);
      best[s] = std::min(best[s], seconds / static_cast<double>(passes));
    }
  }
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = static_cast<double>(sizes.size());
  for (std::size_t s = 0; s < sizes.size(); ++s) {
    const double x = std::log(static_cast<double>(sizes[s]));
    const double y = std::log(best[s]);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  state.counters["exponent"] = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  state.counters["smallest_triangles"] = static_cast<double>(sizes.front());
  state.counters["largest_triangles"] = static_cast<double>(sizes.back());
  state.counters["ns_per_triangle_smallest"] = 1e9 * best.front() / static_cast<double>(sizes.front());
  state.counters["ns_per_triangle_largest"] = 1e9 * best.back() / static_cast<double>(sizes.back());
  // Each size's own figure (ns0 the smallest): where the curve bends.
  for (std::size_t s = 0; s < sizes.size(); ++s)
    state.counters["ns" + std::to_string(s)] = 1e9 * best[s] / static_cast<double>(sizes[s]);
}

const std::vector<int> kStripCells = {8, 16, 32, 64, 128, 256, 512};
// Every size welds the same long surface, cut into strips of its length:
// each pass takes the next strip, so no size sees one mesh over and over.
constexpr int kSurfaceCells = 1024;

// A size's strips, side by side along x: together the surface of
// kSurfaceCells cells from the corner.
std::vector<std::vector<grelk::SurfaceTriangle>> surfacePieces(int cellsX) {
  std::vector<std::vector<grelk::SurfaceTriangle>> pieces;
  for (int start = 0; start < kSurfaceCells; start += cellsX)
    pieces.push_back(surfaceTriangles(cellsX, kCorner + Vector4d(start, 0, 0, 0)));
  return pieces;
}

// The mean triangles of a size's meshes: the N of its pass.
template <class Mesh, class Count>
std::size_t meanTriangles(const std::vector<Mesh>& meshes, const Count& count) {
  std::size_t total = 0;
  for (const Mesh& mesh : meshes) total += count(mesh);
  return total / meshes.size();
}

// Welding exponent as the game meets it: each pass a mesh it has not just
// welded. Repeating one mesh lets the processor learn the pass: its branch
// predictor remembers which corners find a stored vertex over some
// thousands of triangles, so the small sizes of BM_WeldExponentRepeated run
// a quarter faster than any new mesh and the curve seems to bend where that
// memory runs out (near 4,000 triangles), not where the welding changes.
void BM_WeldExponent(benchmark::State& state) {
  std::vector<std::vector<std::vector<grelk::SurfaceTriangle>>> pieces;
  std::vector<std::size_t> sizes;
  for (int cells : kStripCells) {
    pieces.push_back(surfacePieces(cells));
    sizes.push_back(meanTriangles(pieces.back(), [](const auto& strip) { return strip.size(); }));
  }
  grelk::BuilderImpl builder;
  std::vector<std::size_t> next(sizes.size(), 0);
  fitExponent(state, sizes, [&](std::size_t s) {
    weldInto(builder, pieces[s][next[s]]);
    next[s] = (next[s] + 1) % pieces[s].size();
    benchmark::DoNotOptimize(builder.getMesh().getVertexCount());
  });
}
BENCHMARK(BM_WeldExponent)->Iterations(5)->Unit(benchmark::kMillisecond);

// The same strip of each size welded again and again (the figure before
// the pieces above): what a learnt pass costs.
void BM_WeldExponentRepeated(benchmark::State& state) {
  std::vector<std::vector<grelk::SurfaceTriangle>> strips;
  std::vector<std::size_t> sizes;
  for (int cells : kStripCells) {
    strips.push_back(surfaceTriangles(cells));
    sizes.push_back(strips.back().size());
  }
  grelk::BuilderImpl builder;
  fitExponent(state, sizes, [&](std::size_t s) {
    weldInto(builder, strips[s]);
    benchmark::DoNotOptimize(builder.getMesh().getVertexCount());
  });
}
BENCHMARK(BM_WeldExponentRepeated)->Iterations(5)->Unit(benchmark::kMillisecond);

std::vector<grelk::Meshbuilder> builderPieces(int cellsX) {
  std::vector<grelk::Meshbuilder> builders;
  for (const auto& strip : surfacePieces(cellsX)) builders.push_back(builderOf(strip));
  return builders;
}

void BM_CollisionMeshExponent(benchmark::State& state) {
  std::vector<std::vector<grelk::Meshbuilder>> pieces;
  std::vector<std::size_t> sizes;
  for (int cells : kStripCells) {
    pieces.push_back(builderPieces(cells));
    sizes.push_back(meanTriangles(pieces.back(), triangleCount));
  }
  std::vector<std::size_t> next(sizes.size(), 0);
  fitExponent(state, sizes, [&](std::size_t s) {
    auto mesh = std::make_unique<btTriangleMesh>(true, true);
    pieces[s][next[s]].addToTriangleMesh(mesh.get());
    next[s] = (next[s] + 1) % pieces[s].size();
    benchmark::DoNotOptimize(mesh->getNumTriangles());
  });
}
BENCHMARK(BM_CollisionMeshExponent)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CollisionMeshExponentRepeated(benchmark::State& state) {
  std::vector<grelk::Meshbuilder> builders;
  std::vector<std::size_t> sizes;
  for (int cells : kStripCells) {
    builders.push_back(stripBuilder(cells));
    sizes.push_back(triangleCount(builders.back()));
  }
  fitExponent(state, sizes, [&](std::size_t s) {
    auto mesh = std::make_unique<btTriangleMesh>(true, true);
    builders[s].addToTriangleMesh(mesh.get());
    benchmark::DoNotOptimize(mesh->getNumTriangles());
  });
}
BENCHMARK(BM_CollisionMeshExponentRepeated)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
