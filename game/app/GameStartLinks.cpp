#include "game/app/GameStartLinks.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "framework/Gamestate.h"
#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/physics/BodyCreation.h"
#include "game/scene/NodeFactory.h"
#include "game/world/Meshbuilder.h"

namespace grelk {

EngineChunkSceneFactory::EngineChunkSceneFactory(std::shared_ptr<const GameAssetHandles> assets)
    : m_Assets(std::move(assets)) {}

std::shared_ptr<framework::component::NodeComponent> EngineChunkSceneFactory::createMeshNode(
    const framework::Vector4d& corner, const Meshbuilder& builder, bool rebuilding) {
  if (rebuilding) return createMeshNodeWithCallback(NodeCallback(), corner, builder);
  return grelk::createMeshNode(corner, builder);
}

std::shared_ptr<framework::component::Component> EngineChunkSceneFactory::createTriangleMeshShape(
    const framework::Vector4d& corner, const framework::Vector4d&, std::unique_ptr<btTriangleMesh> mesh) {
  // The body takes the mesh over.
  return ::createTriangleMeshShape(corner, 0.0, mesh.release());
}

ClosableChunkSceneFactory::ClosableChunkSceneFactory(std::shared_ptr<ChunkSceneFactory> inner)
    : m_Inner(std::move(inner)) {}

std::shared_ptr<framework::component::NodeComponent> ClosableChunkSceneFactory::createMeshNode(
    const framework::Vector4d& corner, const Meshbuilder& builder, bool rebuilding) {
  if (isClosed() || !m_Inner) return nullptr;
  // From the moment the World begins to stop, its thread no longer serves
  // node requests (its stop waits for this helper to drop the chunks).
  if (Gamestate::exists() && Gamestate::get().isPaused()) return nullptr;
  return m_Inner->createMeshNode(corner, builder, rebuilding);
}

std::shared_ptr<framework::component::Component> ClosableChunkSceneFactory::createTriangleMeshShape(
    const framework::Vector4d& corner, const framework::Vector4d& vector, std::unique_ptr<btTriangleMesh> mesh) {
  if (isClosed() || !m_Inner) return nullptr;
  // The Physics container no longer takes bodies once the World stops.
  if (Gamestate::exists() && Gamestate::get().isPaused()) return nullptr;
  return m_Inner->createTriangleMeshShape(corner, vector, std::move(mesh));
}

std::shared_ptr<const GameAssetHandles> ClosableChunkSceneFactory::getAssetHandles() const {
  return m_Inner ? m_Inner->getAssetHandles() : nullptr;
}

}  // namespace grelk
