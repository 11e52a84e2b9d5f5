// The renew-point questions the mesher asks for every vertex of a blended
// triangle (the blend over the near and touching ranges, and the two near
// tests), against an island holding 1 to 16,384 renew points (the most a
// 128-unit island keeps). Goal: the time per vertex does not grow with the
// number of points (it grew by 1 ms a vertex at 1,000 points when every
// point was scanned).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "game/world/RenewPoints.h"

namespace {

using framework::Vector4d;

// Points spread over a 128 by 128 island, a few units above its middle
// height, as grown palms leave them.
grelk::RenewPoints islandWith(std::int64_t count) {
  grelk::RenewPoints points(static_cast<std::size_t>(count));
  std::mt19937 random(3);
  std::uniform_real_distribution<double> across(0.0, 128.0);
  std::uniform_real_distribution<double> height(2.0, 6.0);
  while (static_cast<std::int64_t>(points.size()) < count) {
    points.add(Vector4d(across(random), height(random), across(random), 0));
  }
  return points;
}

void BM_RenewQuestionsPerVertex(benchmark::State& state) {
  const grelk::RenewPoints points = islandWith(state.range(0));
  std::vector<Vector4d> vertices;
  for (double x = 0.5; x < 128.0; x += 8.0)
    for (double z = 0.25; z < 128.0; z += 8.0) vertices.emplace_back(x, 4.0, z, 0.0);
  std::size_t next = 0;
  for (auto _ : state) {
    const Vector4d& v = vertices[next];
    next = (next + 1) % vertices.size();
    benchmark::DoNotOptimize(points.anyWithin(9.0, v));
    benchmark::DoNotOptimize(points.anyWithin(1.0, v));
    benchmark::DoNotOptimize(points.blendAt(4.0, 9.0, v));
    benchmark::DoNotOptimize(points.blendAt(0.0, 1.0, v));
  }
}
BENCHMARK(BM_RenewQuestionsPerVertex)->Arg(1)->Arg(100)->Arg(1000)->Arg(16384)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
