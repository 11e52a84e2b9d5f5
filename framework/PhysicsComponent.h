#pragma once
// The physics body of an entity, as game code sees it: a component that
// declares the body operations and does nothing by default. The physics
// layer implements it (framework::bullet::BulletShape); entities only ever
// hold a shared pointer to this base, so game code never touches the engine.
#include <list>
#include <memory>

#include "framework/math/GrelkVector.h"
#include "framework/Component.h"

namespace framework::messages {
class RotateToMessage;
}

namespace framework::component {

class PhysicsComponent : public Component {
 public:
  PhysicsComponent() = default;
  // Frees the children list before the component base goes.
  ~PhysicsComponent() override;

  // The unit forward direction of the body ((0, 0, 1) turned by its
  // rotation), w = 0.
  virtual framework::GrelkVector<4, double, 0> getDirection() = 0;
  // The body's rotation as angles about x, y and z in degrees, w = 0.
  virtual framework::GrelkVector<4, double, 0> getEulerRotation() = 0;
  // A two-argument question nothing in the game asks; every body answers no.
  virtual bool reservedQuery(int /*first*/, int /*second*/) { return false; }
  virtual void handleRotateToMessage(const framework::messages::RotateToMessage& /*message*/) {}
  // The body never falls asleep.
  virtual void keepAwake() {}

  // The components whose collision shapes a compound body uses; kept here so
  // that they live as long as the compound. Written once by the factory.
  std::list<std::shared_ptr<PhysicsComponent>>& getChildren() { return m_Children; }
  const std::list<std::shared_ptr<PhysicsComponent>>& getChildren() const { return m_Children; }

 private:
  std::list<std::shared_ptr<PhysicsComponent>> m_Children;
};

}  // namespace framework::component
