#pragma once
// A grid for the chunk benchmarks without an engine: one island whose
// rolling surface runs through the y = 0 layer of chunks, and a scene factory
// that makes stand-in nodes and counts what it is handed. The meshing and
// the collision meshes are the real ones.
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <atomic>
#include <cmath>
#include <memory>

#include "framework/Component.h"
#include "framework/NodeComponent.h"
#include "game/world/ChunkIsland.h"
#include "game/world/ChunkSceneFactory.h"
#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "game/world/GridIslands.h"
#include <string>

namespace bench {

using framework::ChunkIndex;
using framework::Vector4d;

class Node : public framework::component::NodeComponent {
 public:
  void handlePositionMessage(const framework::messages::PositionMessage&) override {}
  void handleRotationMessage(const framework::messages::OrientationMessage&) override {}
  std::shared_ptr<framework::GrelkMesh> getMeshCollection() override { return nullptr; }
};

// Counts the meshes and collision meshes (with triangles) it is handed.
class Scenes : public grelk::ChunkSceneFactory {
 public:
  std::shared_ptr<framework::component::NodeComponent> createMeshNode(const Vector4d&, const grelk::Meshbuilder&,
                                                                      bool) override {
    ++meshes;
    return std::make_shared<Node>();
  }
  std::shared_ptr<framework::component::Component> createTriangleMeshShape(
      const Vector4d&, const Vector4d&, std::unique_ptr<btTriangleMesh> mesh) override {
    if (mesh && mesh->getNumTriangles() > 0) ++collisionMeshes;
    return std::make_shared<framework::component::Component>();
  }
  std::atomic<int> meshes{0};
  std::atomic<int> collisionMeshes{0};
};

// A rolling island surface through the y = 0 layer of chunks.
class Island : public grelk::ChunkIsland {
 public:
  int getIslandNumber() const override { return 3; }
  bool isRandomIsland() const override { return false; }
  Vector4d getMiddlePosition() const override { return Vector4d(); }
  void generateIslandDensity(grelk::DensityLayer& layer) const override {
    for (int i = 0; i < grelk::kSampleCount; ++i) {
      const Vector4d& p = layer[i];
      layer[i].w = p.y - 4.0 - 2.0 * std::sin(p.x * 0.3) * std::cos(p.z * 0.2);
    }
  }
  double getRenewFactor(double, double, const Vector4d&) const override { return 1.0; }
  bool isNearRenewPoint1(const Vector4d&) const override { return false; }
  bool isNearRenewPoint3(const Vector4d&) const override { return false; }
  void onChunkMeshed(grelk::GridChunkMarchingCubes&) override {}
};

class Islands : public grelk::GridIslands {
 public:
  std::shared_ptr<grelk::ChunkIsland> getIslandForChunk(const ChunkIndex&) override { return island; }
  bool hasRandomIslandAt(const ChunkIndex&) override { return false; }
  void onChunkDropped(grelk::ChunkIsland&, grelk::GridChunkMarchingCubes&) override {}
  void addRenewPoint(grelk::ChunkIsland&, const std::shared_ptr<framework::Entity>&) override {}
  std::shared_ptr<Island> island = std::make_shared<Island>();
};

// A started processing (published in the game state) and an initialised
// grid over the flat island, writing its chunk files into the folder; both
// are taken down in order when the object goes.
class FlatIslandWorld {
 public:
  FlatIslandWorld(const std::string& folder, const std::shared_ptr<Scenes>& scenes)
      : processing(framework::Processing::create()) {
    processing->init();
    processing->start();
    grelk::Gamestate::get().setProcessing(processing);
    grid = std::make_shared<grelk::Grid>(grelk::createGridChunk, std::make_shared<grelk::TerraGen>(), processing,
                                         false);
    grid->setWorldFolder(folder);
    grid->setIslands(std::make_shared<Islands>());
    grid->setSceneFactory(scenes);
    grid->init();
    helper = grid->getChunkHelper();
  }
  ~FlatIslandWorld() {
    grid->unloadAll();
    grid.reset();
    grelk::Gamestate::get().setProcessing(nullptr);
    processing->stop();
    processing->destroy();
    framework::Processing::releaseCreated();
  }
  FlatIslandWorld(const FlatIslandWorld&) = delete;
  FlatIslandWorld& operator=(const FlatIslandWorld&) = delete;

  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<grelk::Grid> grid;
  std::shared_ptr<grelk::GridChunkHelper> helper;
};

}  // namespace bench
