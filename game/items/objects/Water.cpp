#include "game/items/objects/Water.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/physics/BodyCreation.h"
#include "game/entities/SceneType.h"
#include "game/scene/NodeFactory.h"
#include "game/world/Meshbuilder.h"

namespace grelk {

Water::Water(const framework::Vector4d& surfacePosition, std::shared_ptr<const Meshbuilder> geometry,
             const std::shared_ptr<framework::Processing>& processing)
    : framework::Entity(surfacePosition, processing),
      m_Geometry(std::move(geometry)),
      m_SurfacePosition(surfacePosition) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
}

Water::~Water() = default;

void Water::onInit() {
  setSceneType(WATER);
  if (!m_Geometry) return;
  if (const NodePtr node = createMeshNodeAndWait(m_SurfacePosition, *m_Geometry)) addComponent(node);
  // 32-bit indices, four-component vertices; the body takes the mesh over.
  auto* mesh = new btTriangleMesh(true, true);
  m_Geometry->addToTriangleMesh(mesh);
  if (PhysicsComponentPtr body = createTriangleMeshPhysics(m_SurfacePosition, 0.0, mesh)) addComponent(body);
}

}  // namespace grelk
