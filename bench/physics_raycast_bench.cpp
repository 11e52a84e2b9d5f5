// 10,000 ray casts against a triangle-mesh terrain of 16 x 16 chunk bodies
// (8 x 8 cells each, rolling heights), each cast a full request on the
// physics thread: the ray test, the reply callback and the notices to the
// started requesting entity.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/PhysicsBenchScene.h"
#include "framework/messages/catalogue/RaycastMessages.h"

namespace {

using framework::Vector4d;

constexpr int kChunks = 16;
constexpr int kCells = 8;
constexpr int kRays = 10000;

float heightAt(float x, float z) { return 2.0f * std::sin(x * 0.2f) * std::cos(z * 0.15f); }

// One chunk's cells, its corners on the rolling heights of the whole terrain.
btTriangleMesh* chunkMesh(int cx, int cz) {
  return physics_bench::gridMesh(kCells, kCells, [cx, cz](int x, int z) {
    return heightAt(static_cast<float>(cx * kCells + x), static_cast<float>(cz * kCells + z));
  });
}

struct Scene : physics_bench::PhysicsBenchScene {
  std::shared_ptr<framework::Entity> requester;
  std::vector<framework::messages::RaycastDataMessage> requests;
  long hits = 0;

  Scene() {
    for (int cx = 0; cx < kChunks; ++cx) {
      for (int cz = 0; cz < kChunks; ++cz) {
        const Vector4d corner(cx * kCells, 0, cz * kCells, 0);
        add(corner, 1, createTriangleMeshShape(corner, 0.0, chunkMesh(cx, cz)));
      }
    }
    requester = add(Vector4d(0, 10, 0, 0), 2, nullptr);
    settle();
    physics->step(1.0 / 60.0);  // the broadphase learns the bodies

    framework::messages::RaycastDataMessage::Reply reply(
        [this](const framework::messages::RaycastResultMessage& result) { hits += result.isHit(); });
    const double size = kChunks * kCells;
    for (int i = 0; i < kRays; ++i) {
      // Slanted rays from above, spread over the whole terrain; some miss.
      const double x = std::fmod(i * 7.31, size + 8.0) - 4.0;
      const double z = std::fmod(i * 3.17, size + 8.0) - 4.0;
      requests.emplace_back(Vector4d(x, 20, z, 0), Vector4d(x + 6, -20, z - 4, 0), requester, reply);
    }
  }
};

void BM_TenThousandRaycastsOnMeshTerrain(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.world->invokeAndWait([&] {
      for (const auto& request : scene.requests) scene.physics->raycast(request);
    });
  }
  state.counters["hit_share"] =
      static_cast<double>(scene.hits) / (static_cast<double>(state.iterations()) * kRays);
  state.SetItemsProcessed(state.iterations() * kRays);
}

BENCHMARK(BM_TenThousandRaycastsOnMeshTerrain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
