// Cost of the collision mesh of one chunk (Bullet triangles from the mesh
// builder of full detail) and of welding triangles into a mesh, over a few
// sizes so that the fit shows how the cost grows with the triangle count
// (it should be linear; the per_triangle counter must stay flat). Each
// size series is fitted twice: to N, and to the best of the library's
// curves, so that a cost that is not linear shows in the second fit.
// Bullet's own duplicate search (every new vertex against every stored one)
// runs beside the collision mesh as the floor it replaced, at the smaller
// sizes only: it grows with the square of the size.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <memory>
#include <vector>

#include "game/world/ChunkMeshing.h"
#include "game/world/MarchingCubes.h"
#include "game/world/Meshbuilder.h"
#include "game/world/SimplexNoise.h"

namespace {

using framework::MeshTriangle;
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

// Triangles of a surface strip cellsX cells long (about 2 per column of
// cells crossed by the surface).
std::vector<MeshTriangle> surfaceTriangles(int cellsX) {
  const std::vector<Vector4d> samples = noisySurface(cellsX, kCorner);
  std::vector<MeshTriangle> triangles;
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
    for (const MeshTriangle& t : entry.second.getMesh().getTriangles()) {
      btVector3 corners[3];
      for (int k = 0; k < 3; ++k) {
        const Vector4d& p = t.m_Vertex[k].m_Position;
        corners[k] = btVector3(btScalar(p.x), btScalar(p.y), btScalar(p.z));
      }
      mesh.addTriangle(corners[0], corners[1], corners[2], true);
    }
  }
}

std::size_t triangleCount(const grelk::Meshbuilder& builder) {
  std::size_t triangles = 0;
  for (const auto& entry : builder.getBuilders()) triangles += entry.second.getMesh().getTriangles().size();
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

// Welding: each triangle joined to the stored vertices it shares. Each
// iteration grows a fresh mesh; while glibc still serves such growth with
// fresh mappings (its mmap threshold rises only after the first frees), a
// series can cost ten times the same series run later, page faults and all.
// GLIBC_TUNABLES=glibc.malloc.mmap_threshold=268435456 shows the welding
// alone.
void BM_WeldTriangles(benchmark::State& state) {
  const std::vector<MeshTriangle> triangles = surfaceTriangles(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    grelk::BuilderImpl builder;
    for (const MeshTriangle& t : triangles)
      builder.addTriangle(t.m_Vertex[0].m_Position, t.m_Vertex[1].m_Position, t.m_Vertex[2].m_Position);
    benchmark::DoNotOptimize(builder.getMesh().getVertexCount());
  }
  countTriangles(state, triangles.size());
}
BENCHMARK(BM_WeldTriangles)
    ->RangeMultiplier(2)
    ->Range(8, 256)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
void BM_WeldTrianglesBestFit(benchmark::State& state) { BM_WeldTriangles(state); }
BENCHMARK(BM_WeldTrianglesBestFit)
    ->RangeMultiplier(2)
    ->Range(8, 256)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oAuto);

// The collision mesh of a builder of each size (duplicates removed as the
// chunk's body asks).
grelk::Meshbuilder stripBuilder(int cellsX) {
  grelk::Meshbuilder builder;
  for (const MeshTriangle& t : surfaceTriangles(cellsX))
    builder.addTriangle(1, t.m_Vertex[0].m_Position, t.m_Vertex[1].m_Position, t.m_Vertex[2].m_Position);
  return builder;
}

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

}  // namespace

BENCHMARK_MAIN();
