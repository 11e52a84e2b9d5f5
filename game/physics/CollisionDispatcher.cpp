/*
 * Decides from two bodies' shape groups and masks whether they want to meet; a body without a
 * shape is refused.
 */
#include "game/physics/CollisionDispatcher.h"

#include "framework/physics/BulletShape.h"
#include "framework/physics/Userpointer.h"

namespace grelk {

bool MyOwnCollisionDispatcher::needsCollision(btCollisionObject* body0, btCollisionObject* body1) {
  const framework::bullet::BulletShape* shape0 = framework::bullet::shapeOf(body0);
  const framework::bullet::BulletShape* shape1 = framework::bullet::shapeOf(body1);
  if (!shape0 || !shape1) return false;
  // Both directions must agree: groups 1 and 2 with both masks 2 fail, since 2 & 1 is 0.
  return (shape1->getCollisionMask() & shape0->getCollisionGroup()) != 0 &&
         (shape1->getCollisionGroup() & shape0->getCollisionMask()) != 0;
}

}  // namespace grelk
