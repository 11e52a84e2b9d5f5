#include "game/items/Chest.h"

#include <list>

#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/physics/BodyCreation.h"
#include "game/assets/AssetNames.h"

namespace grelk {

namespace chest_parts {
const framework::Vector4d kScale(0.7, 0.7, 0.7, 0.0);
constexpr double kWallMass = 15.0;
// Two side walls along x, a front and a back wall along z: an open box.
struct Wall {
  framework::Vector4d size;
  framework::Vector4d offset;
};
const Wall kWalls[] = {
    {{0.05, 0.7, 0.5, 0.0}, {0.7, 0.0, 0.0, 0.0}},
    {{0.05, 0.7, 0.5, 0.0}, {-0.7, 0.0, 0.0, 0.0}},
    {{1.2, 0.7, 0.05, 0.0}, {0.0, 0.0, 0.35, 0.0}},
    {{1.2, 0.7, 0.05, 0.0}, {0.0, 0.0, -0.35, 0.0}},
};
}  // namespace chest_parts

Chest::Chest(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing)
    : framework::Entity(position, processing) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

void Chest::onInit() {
  using namespace chest_parts;
  m_Node.set(itemparts::addNode(*this, kScale, itemparts::modelOf(&ModelTable::modelChest, assets::meshChest)));
  // The walls sit at their offsets from the compound's centre.
  std::list<PhysicsComponentPtr> walls;
  for (const Wall& wall : kWalls) {
    if (PhysicsComponentPtr body = createBoxPhysics(wall.offset, wall.size, kWallMass, 1, 1)) walls.push_back(body);
  }
  addComponent(createCompoundPhysics(walls, getPosition()));
}

void Chest::onStart() {
  if (const NodePtr node = getNode()) node->setShadowMode(0, 2);
  itemparts::setFriction(*this, 45.0);
}

}  // namespace grelk
