#pragma once
// How a started game's chunk grid reaches the rendering engine and the
// physics engine: the grid sees them through one small interface, and these
// are the game's implementations of it.
#include <atomic>
#include <memory>

#include "game/world/ChunkSceneFactory.h"

namespace grelk {

// Chunk nodes through the node factory, chunk bodies through the physics
// body creation (static: mass 0), terrain materials from the handles of the
// Graphics it was made for.
class EngineChunkSceneFactory : public ChunkSceneFactory {
 public:
  explicit EngineChunkSceneFactory(std::shared_ptr<const GameAssetHandles> assets = nullptr);

  std::shared_ptr<framework::component::NodeComponent> createMeshNode(const framework::Vector4d& corner,
                                                                      const Meshbuilder& builder,
                                                                      bool rebuilding) override;
  std::shared_ptr<framework::component::Component> createTriangleMeshShape(
      const framework::Vector4d& corner, const framework::Vector4d& vector,
      std::unique_ptr<btTriangleMesh> mesh) override;
  std::shared_ptr<const GameAssetHandles> getAssetHandles() const override { return m_Assets; }

 private:
  const std::shared_ptr<const GameAssetHandles> m_Assets;
};

// Hands node and body requests to another factory until it is closed (or
// the game is stopping), and refuses them afterwards. The chunk helper waits on the render thread (the
// World thread) to make a node; once the World thread is about to wait for
// the helper to drop every chunk, the factory is closed so that the helper
// never waits the other way round.
class ClosableChunkSceneFactory : public ChunkSceneFactory {
 public:
  explicit ClosableChunkSceneFactory(std::shared_ptr<ChunkSceneFactory> inner);

  void close() { m_Closed.store(true); }
  bool isClosed() const { return m_Closed.load(); }

  std::shared_ptr<framework::component::NodeComponent> createMeshNode(const framework::Vector4d& corner,
                                                                      const Meshbuilder& builder,
                                                                      bool rebuilding) override;
  std::shared_ptr<framework::component::Component> createTriangleMeshShape(
      const framework::Vector4d& corner, const framework::Vector4d& vector,
      std::unique_ptr<btTriangleMesh> mesh) override;
  std::shared_ptr<const GameAssetHandles> getAssetHandles() const override;

 private:
  const std::shared_ptr<ChunkSceneFactory> m_Inner;
  std::atomic<bool> m_Closed{false};
};

}  // namespace grelk
