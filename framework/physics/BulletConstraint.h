#pragma once
// The game's handle of one engine constraint between the bodies of two
// physics components. It links the components weakly (a constraint never
// keeps a body alive). The Physics container adds it to and removes it from
// the world on its own thread; while it is in the world both shapes list it.
//
// Ownership of the engine constraint: while it is in the world, the world
// uses it and this handle leaves it alone; when a body it joins is destroyed,
// the container deletes it and tells this handle (release), so get() is null
// from then on and a later remove message touches nothing; otherwise it is
// deleted with this handle.
#include <memory>

#include "framework/physics/Constraint.h"

class btTypedConstraint;

namespace framework::component {
class PhysicsComponent;
}

namespace framework::bullet {

class BulletConstraint : public Constraint<btTypedConstraint>, public Constraint_base {
 public:
  BulletConstraint(btTypedConstraint* constraint, const std::shared_ptr<component::PhysicsComponent>& shapeA,
                   const std::shared_ptr<component::PhysicsComponent>& shapeB);
  ~BulletConstraint() override;

  // Empty when that component has gone.
  std::shared_ptr<component::PhysicsComponent> getShapeA() const { return m_ShapeA.lock(); }
  std::shared_ptr<component::PhysicsComponent> getShapeB() const { return m_ShapeB.lock(); }

  // Physics thread only.
  bool isInWorld() const { return m_InWorld; }
  void setInWorld(bool inWorld) { m_InWorld = inWorld; }
  // Deletes the engine constraint (already out of the world) and forgets it.
  void release();

 private:
  std::weak_ptr<component::PhysicsComponent> m_ShapeA;
  std::weak_ptr<component::PhysicsComponent> m_ShapeB;
  bool m_InWorld = false;
};

}  // namespace framework::bullet
