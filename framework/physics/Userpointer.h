#pragma once
// The user data of every rigid body: from an engine body, found in a contact,
// a ray hit or a filter, back to the physics component that owns it and from
// there to its entity. It holds the component alive until the Physics
// container destroys the body (and this record with it), or, for a body no
// world ever took, until the shape's stop frees the body itself.
#include <memory>

class btCollisionObject;

namespace framework::component {
class PhysicsComponent;
}

namespace framework::bullet {

class BulletShape;

class Userpointer {
 public:
  explicit Userpointer(const std::shared_ptr<component::PhysicsComponent>& component);
  virtual ~Userpointer() = default;
  Userpointer(const Userpointer&) = delete;
  Userpointer& operator=(const Userpointer&) = delete;

  std::shared_ptr<component::PhysicsComponent> getComponent() const { return m_Component; }
  // The component as the engine wrapper, or null when it is not one (looked
  // up once, so contact and ray filters need no cast per candidate).
  BulletShape* getShape() const { return m_Shape; }

 private:
  std::shared_ptr<component::PhysicsComponent> m_Component;
  BulletShape* m_Shape;
};

// The shape that owns an engine object, or null when the object carries no
// user data. Physics thread only.
BulletShape* shapeOf(const btCollisionObject* object);

}  // namespace framework::bullet
