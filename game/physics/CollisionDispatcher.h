#pragma once
// The world's collision dispatcher. It keeps the engine's own pair test, so
// every pair the engine admits reaches the collision pass, where the scene
// types decide what a touch means. The group and mask test below is offered
// beside it for callers that want it; the engine itself never calls it.
#include <btBulletDynamicsCommon.h>

namespace grelk {

class MyOwnCollisionDispatcher : public btCollisionDispatcher {
 public:
  explicit MyOwnCollisionDispatcher(btCollisionConfiguration* configuration)
      : btCollisionDispatcher(configuration) {}
  ~MyOwnCollisionDispatcher() override = default;

  using btCollisionDispatcher::needsCollision;
  // True when each body's mask shares a bit with the other's group. Bodies
  // without a physics component never pass.
  virtual bool needsCollision(btCollisionObject* body0, btCollisionObject* body1);
};

}  // namespace grelk
