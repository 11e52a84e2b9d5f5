/*
 * Filters the candidates of a ray test by the physics component behind each body and leaves the
 * choice of the nearest hit to Bullet's closest-hit callback.
 */
#include "game/physics/RaycastCallback.h"

#include "framework/platform/Logging.h"
#include "framework/physics/BulletShape.h"
#include "framework/physics/Userpointer.h"

namespace grelk {

bool GrelkRaycastResultCallback::needsCollision(btBroadphaseProxy* proxy) const {
  if (!proxy) {
    GRELK_INFO("btBroadphaseProxy is null in MyOwnRayResultCallback");
    return false;
  }
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const framework::bullet::BulletShape* shape = framework::bullet::shapeOf(object);
  // A body that no physics component owns has no game object to report.
  return shape && shape->getCollisionGroup() != 0;
}

btScalar GrelkRaycastResultCallback::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                                     bool normalInWorldSpace) {
  // The base class stores this hit and lowers the closest fraction, so Bullet can pass over bodies
  // farther along the ray.
  return btCollisionWorld::ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
}

}  // namespace grelk
