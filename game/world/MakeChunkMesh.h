#pragma once
// Meshes one chunk at a time into four scene nodes (layer codes 1, 2, 4, 8)
// and, in the rebuilding pass, a collision body. The chunk helper owns one
// and uses it for every chunk on its worker; the chunk takes the results
// over right after each pass.
#include <array>
#include <memory>

#include "game/world/ChunkMeshing.h"
#include "game/world/ChunkSceneFactory.h"

namespace framework::component {
class Component;
class NodeComponent;
}  // namespace framework::component

namespace grelk {

class GridChunkMarchingCubes;

class MakeChunkMesh {
 public:
  using NodePtr = std::shared_ptr<framework::component::NodeComponent>;
  using PhysicsPtr = std::shared_ptr<framework::component::Component>;

  explicit MakeChunkMesh(std::shared_ptr<ChunkSceneFactory> factory);
  virtual ~MakeChunkMesh() = default;

  // The four node slots from the chunk's layers; no collision body.
  void buildMeshes(GridChunkMarchingCubes& chunk);
  // The four node slots and the collision body.
  void rebuildMeshes(GridChunkMarchingCubes& chunk);

  const std::array<NodePtr, 4>& getNodes() const { return m_Nodes; }
  const PhysicsPtr& getPhysics() const { return m_Physics; }

  // Sets the chunk's physics-ready flag (the collision body's start hook).
  static void markPhysicsReady(GridChunkMarchingCubes& chunk);

 private:
  void pass(GridChunkMarchingCubes& chunk, bool rebuilding);
  // Takes the chunk's collision body out of the world and off the chunk.
  static void retireBody(GridChunkMarchingCubes& chunk);

  std::array<NodePtr, 4> m_Nodes;
  PhysicsPtr m_Physics;
  std::shared_ptr<ChunkSceneFactory> m_Factory;
  // Refilled by every pass: the scene factory copies what it needs, and
  // the builders' memory serves the next chunk.
  LevelBuilders m_Builders;
};

}  // namespace grelk
