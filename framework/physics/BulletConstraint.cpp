#include "framework/physics/BulletConstraint.h"

#include <btBulletDynamicsCommon.h>

#include "framework/PhysicsComponent.h"

namespace framework::bullet {

BulletConstraint::BulletConstraint(btTypedConstraint* constraint,
                                   const std::shared_ptr<component::PhysicsComponent>& shapeA,
                                   const std::shared_ptr<component::PhysicsComponent>& shapeB)
    : Constraint<btTypedConstraint>(constraint), m_ShapeA(shapeA), m_ShapeB(shapeB) {}

BulletConstraint::~BulletConstraint() {
  // A constraint still in a world is the world's to use; one outside any
  // world is nobody else's.
  if (!m_InWorld) delete m_Constraint;
}

void BulletConstraint::release() {
  delete m_Constraint;
  m_Constraint = nullptr;
  m_InWorld = false;
}

}  // namespace framework::bullet
