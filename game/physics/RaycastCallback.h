#pragma once
// The closest-hit result of one ray test. Its filter lets the ray hit every
// body whose collision group is not 0 (water surfaces have group 0, so rays
// pass through them); the engine's own group and mask test is not used.
#include <btBulletDynamicsCommon.h>

namespace grelk {

class GrelkRaycastResultCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  GrelkRaycastResultCallback(const btVector3& from, const btVector3& to)
      : btCollisionWorld::ClosestRayResultCallback(from, to) {}
  ~GrelkRaycastResultCallback() override = default;

  // The engine calls this through a const base; a non-const signature would
  // be a different function and the filter would silently not apply.
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;
};

}  // namespace grelk
