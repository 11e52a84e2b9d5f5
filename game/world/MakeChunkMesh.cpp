#include "game/world/MakeChunkMesh.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "framework/LifecycleHooks.h"
#include "framework/NodeComponent.h"
#include "framework/Component.h"
#include "framework/messages/Message.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "game/world/GridChunkMarchingCubes.h"

namespace grelk {

namespace {

bool isStarted(const framework::Entity& entity) { return entity.getStage() >= framework::LifecycleHooks::Started; }

}  // namespace

MakeChunkMesh::MakeChunkMesh(std::shared_ptr<ChunkSceneFactory> factory) : m_Factory(std::move(factory)) {}

void MakeChunkMesh::buildMeshes(GridChunkMarchingCubes& chunk) { pass(chunk, false); }

void MakeChunkMesh::rebuildMeshes(GridChunkMarchingCubes& chunk) { pass(chunk, true); }

void MakeChunkMesh::markPhysicsReady(GridChunkMarchingCubes& chunk) { chunk.setPhysicsReady(); }

void MakeChunkMesh::pass(GridChunkMarchingCubes& chunk, bool rebuilding) {
  const auto terrain = chunk.getDensityGrid();
  const auto lower = chunk.getLowerDensityGrid();
  const auto island = chunk.getIsland();
  const Vector4d corner = chunk.getCorner();
  LevelBuilders& builders = m_Builders;
  const std::shared_ptr<const GameAssetHandles> assets = m_Factory ? m_Factory->getAssetHandles() : nullptr;
  buildLevelsOfDetail({terrain.get(), lower.get(), corner, island.get(), assets.get()}, builders);

  m_Nodes = {};
  m_Physics.reset();
  if (!builders[0].hasTriangles()) {
    // Nothing to draw or collide: a started chunk's own node components let
    // go of what they show, and the chunk's body goes.
    if (rebuilding) {
      if (isStarted(chunk)) chunk.sendMessage(framework::messages::RemoveNodeMessage());
      retireBody(chunk);
    }
    return;
  }
  if (!m_Factory) return;

  for (int slot = 0; slot < 4; ++slot) m_Nodes[slot] = m_Factory->createMeshNode(corner, builders[slot], rebuilding);
  for (int slot = 0; slot < 4; ++slot) {
    if (!m_Nodes[slot]) continue;
    const bool fullDetail = slot == 0;
    if (fullDetail) m_Nodes[slot]->setShadowMode(0, 0);
    m_Nodes[slot]->setReady(fullDetail);
    m_Nodes[slot]->setVisible(fullDetail);
    // The coarser levels stay hidden when the chunk takes them after its
    // start, until the level of detail asks for them: brought up shown,
    // all four levels were drawn over each other.
    m_Nodes[slot]->setActivateWhenLate(fullDetail);
  }
  // Once the World begins to stop, the factory makes no more nodes: only
  // the nodes that were made go to the chunk (none, no message), or its
  // owner would be handed empty components.
  framework::messages::GraphicsAddRemoveMessage parts;
  bool anyNode = false;
  for (const auto& node : m_Nodes) {
    if (!node) continue;
    if (!anyNode) {
      parts = framework::messages::GraphicsAddRemoveMessage(chunk.getSelf(), node);
      anyNode = true;
    } else {
      parts.addNode(node);
    }
  }
  if (anyNode) chunk.sendToProcessing(parts);

  if (!rebuilding) return;
  // 32-bit indices and four-component vertices.
  auto mesh = std::make_unique<btTriangleMesh>(true, true);
  builders[0].addToTriangleMesh(mesh.get());
  m_Physics = m_Factory->createTriangleMeshShape(corner, Vector4d(), std::move(mesh));
  if (!m_Physics) return;
  retireBody(chunk);
  // A weak link: the body is a component of the chunk and must not keep it.
  std::weak_ptr<framework::Entity> weakChunk = chunk.getSelf();
  m_Physics->addStartHook([weakChunk] {
    if (auto owner = weakChunk.lock()) markPhysicsReady(static_cast<GridChunkMarchingCubes&>(*owner));
  });
  chunk.setPhysicsComponent(m_Physics);
  chunk.addComponent(m_Physics);
}

void MakeChunkMesh::retireBody(GridChunkMarchingCubes& chunk) {
  // The body leaves the physics world at once through its own handler; the
  // removal makes sure it goes even where that handler cannot hear the
  // chunk, and takes the spent component off the chunk (its next frame).
  if (isStarted(chunk)) chunk.sendMessage(framework::messages::UnregisterBodyMessage());
  if (const PhysicsPtr spent = chunk.getPhysicsComponent()) chunk.removeComponent(spent);
  chunk.setPhysicsComponent(nullptr);
}

}  // namespace grelk
