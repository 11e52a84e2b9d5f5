#include "game/items/objects/StaticObject.h"

#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/physics/BodyCreation.h"
#include "framework/platform/Logging.h"
#include "game/entities/SceneType.h"

namespace grelk {

namespace staticobject {
// A metal tree's trunk: a box 1 by 3 by 1 whose centre is this far above
// the tree's foot, and the frames of its breathing.
constexpr double kTrunkLift = 1.5;
constexpr int kBreathFirstFrame = 0;
constexpr int kBreathLastFrame = 97;
}  // namespace staticobject

StaticObject::StaticObject(const framework::Vector4d& position, const framework::Vector4d& scale,
                           const std::shared_ptr<framework::Model>& model,
                           const std::shared_ptr<framework::Processing>& processing)
    : framework::Entity(position, processing), m_Scale(scale), m_Model(model) {
  // Plain pointers: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

StaticObject::~StaticObject() = default;

void StaticObject::onInit() { m_Node.set(itemparts::addNode(*this, m_Scale, m_Model)); }

// The processing starts an entity only once its node is built, so the mesh
// read here is complete.
void StaticObject::onStart() {
  const NodePtr node = getNode();
  if (!node) {
    GRELK_DEBUG("StaticObject without mesh i run ---> making physics as BOX");
    addComponent(createBoxPhysics(getPosition(), framework::Vector4d(1.0, 1.0, 1.0, 0.0), 0.0, 1, 1));
    return;
  }
  node->setShadowMode(0, 2);
  if (getSceneType() == METAL_TREE) {
    addMetalTreeBody(node);
    return;
  }
  PhysicsComponentPtr body = createNodeMeshPhysics(getPosition(), 0.0, node->getMeshCollection());
  if (!body) {
    // A model whose mesh could not be read gives a node without triangles:
    // without a body the object would stand nowhere and nothing would meet
    // it, so it stands on the same unit box as an object without a node.
    GRELK_WARN("StaticObject of scene type " << getSceneType() << " has no mesh to collide with; it stands on a unit box");
    body = createBoxPhysics(getPosition(), framework::Vector4d(1.0, 1.0, 1.0, 0.0), 0.0, 1, 1);
  }
  addComponent(body);
}

void StaticObject::addMetalTreeBody(const NodePtr& node) {
  framework::Vector4d centre = getPosition();
  centre.y += staticobject::kTrunkLift;
  addComponent(createBoxPhysics(centre, framework::Vector4d(1.0, 3.0, 1.0, 0.0), 0.0, 1, 1));
  node->loopAnimation(staticobject::kBreathFirstFrame, staticobject::kBreathLastFrame, 0);
}

}  // namespace grelk
