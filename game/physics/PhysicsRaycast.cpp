// One closest-hit ray test per request, answered through the request's
// reply callback and, as notices, on the requesting entity's dispatcher.
#include "framework/Entity.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "framework/physics/BulletShape.h"
#include "framework/physics/Userpointer.h"
#include "game/physics/CollisionRules.h"
#include "game/physics/Physics.h"
#include "game/physics/RaycastCallback.h"

namespace grelk {

namespace {

btVector3 toBullet(const framework::Vector4d& v) {
  return btVector3(static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z));
}

}  // namespace

// Without a world nothing is answered and the result is false. It is also false for a hit on a
// body whose owner is gone or not started, though the reply has gone out by then. A miss counts as
// a completed test and returns true.
bool Physics::raycast(const framework::messages::RaycastDataMessage& request) {
  using Selection = framework::messages::AimedEntityMessage;
  using Result = framework::messages::RaycastResultMessage;
  if (!m_World) return false;
  const btVector3 from = toBullet(request.getFrom());
  const btVector3 to = toBullet(request.getTo());
  GrelkRaycastResultCallback callback(from, to);
  m_World->rayTest(from, to, callback);

  const bool hit = callback.hasHit();
  // A miss has no hit point; it reports the end of the ray.
  const framework::Vector4d point =
      hit ? framework::Vector4d(callback.m_hitPointWorld.x(), callback.m_hitPointWorld.y(),
                                callback.m_hitPointWorld.z(), 0.0)
          : framework::Vector4d(request.getTo().x, request.getTo().y, request.getTo().z, 0.0);
  const EntityPtr requester = request.getRequester();
  const Result result(hit, point, requester, request.getKind());
  // The reply comes before the checks on the target, so the callback learns of every tested ray,
  // hit or miss, even when no notice follows.
  request.reply(result);

  if (hit) {
    const framework::bullet::BulletShape* shape = framework::bullet::shapeOf(callback.m_collisionObject);
    const EntityPtr target = shape ? shape->getOwner() : nullptr;
    if (!target || target->getStage() != framework::LifecycleHooks::Started) return false;
    // A request without a requester is served by the reply alone.
    if (!requester) return true;
    const int targetType = static_cast<int>(target->getSceneType());
    // Only a player aiming at a solid type gets a selection. Every other hit with a requester
    // sends the empty one, which replaces an earlier aim.
    if (static_cast<int>(requester->getSceneType()) == PLAYER && isSolidSceneType(targetType)) {
      requester->sendMessage(Selection(target, true));
    } else {
      requester->sendMessage(Selection(nullptr, false));
    }
    // For silent types the selection above is still sent; only the result notice is held back.
    if (!isSilentRaycastSceneType(targetType)) requester->sendMessage(result);
    return true;
  }
  // A miss clears the selection too, but only for a requester that is started.
  if (requester && requester->getStage() == framework::LifecycleHooks::Started) {
    requester->sendMessage(Selection(nullptr, false));
    requester->sendMessage(result);
  }
  return true;
}

}  // namespace grelk
