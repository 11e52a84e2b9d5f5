/*
 * Leads from an engine object's user pointer back to its shape, with the dynamic cast done once at
 * construction.
 */
#include "framework/physics/Userpointer.h"

#include <btBulletDynamicsCommon.h>

#include "framework/physics/BulletShape.h"

namespace framework::bullet {

Userpointer::Userpointer(const std::shared_ptr<component::PhysicsComponent>& component)
    : m_Component(component), m_Shape(dynamic_cast<BulletShape*>(component.get())) {}

BulletShape* shapeOf(const btCollisionObject* object) {
  if (!object) return nullptr;
  // This cast is unchecked, so a non-null user pointer must point to a Userpointer.
  const auto* userData = static_cast<const Userpointer*>(object->getUserPointer());
  return userData ? userData->getShape() : nullptr;
}

}  // namespace framework::bullet
