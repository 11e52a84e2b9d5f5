// The collision pass after every step: the player's standing test, the
// pick-up notice between pickable and containing entities, and the damage
// of pairs that the collision table lets collide.
#include "framework/Entity.h"
#include "framework/components/ContainableComponent.h"
#include "framework/components/Pickable.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/physics/BulletShape.h"
#include "framework/physics/Userpointer.h"
#include "game/physics/CollisionDamage.h"
#include "game/physics/CollisionRules.h"
#include "game/physics/Physics.h"

namespace grelk {

namespace {

// A contact this far below the player's position holds the player up.
constexpr float kStandingDepth = 0.5f;

}  // namespace

// While the collision pass walks the manifolds, messages are only queued. A handler may send a
// remove-body message, which is carried out at once on the physics thread and would change the
// manifold list under the loop.
void Physics::deliver(std::function<void()> send) {
  if (m_InCollisionPass) {
    m_Outbox.push_back(std::move(send));
  } else {
    send();
  }
}

// Walks Bullet's contact manifolds and sorts each touching pair into a pick-up notice or damage.
// The standing flag is cleared before the world check, so without a world the player counts as not
// standing.
void Physics::processCollisions() {
  m_Standing = false;
  if (!m_World) return;
  m_InCollisionPass = true;
  btDispatcher* dispatcher = m_World->getDispatcher();
  for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
    btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
    // Bullet can keep a manifold for two bodies whose bounding boxes overlap although nothing
    // touches yet.
    if (manifold->getNumContacts() == 0) continue;
    framework::bullet::BulletShape* shape0 = framework::bullet::shapeOf(manifold->getBody0());
    framework::bullet::BulletShape* shape1 = framework::bullet::shapeOf(manifold->getBody1());
    if (!shape0 || !shape1) continue;
    EntityPtr e0 = shape0->getOwner();
    EntityPtr e1 = shape1->getOwner();
    if (!e0 || !e1) continue;

    // Tested before the pick-up notice can end the round, so a player also stands on things that
    // only trigger a notice. Both sides are tried because the player may be either body.
    checkPlayerStanding(e0, manifold);
    checkPlayerStanding(e1, manifold);
    // A pair answered with a notice takes no damage and keeps its manifold, so it can be noticed
    // again in the next pass while it still touches.
    if (sendCollisionMessages(e0, e1)) continue;

    const int type0 = static_cast<int>(e0->getSceneType());
    const int type1 = static_cast<int>(e1->getSceneType());
    // An entry in either order of the two types is enough to let the pair score.
    if (!canCollide(type0, type1) && !canCollide(type1, type0)) continue;

    float impact = 0.0f;
    // The impulses must be summed before the manifold is emptied. With no bonus, two contacts of
    // 1.5 and 2.5 give a damage of 4.
    for (int p = 0; p < manifold->getNumContacts(); ++p) impact += manifold->getContactPoint(p).getAppliedImpulse();
    // Emptied, so the same resting contact does not score again next step.
    manifold->clearManifold();

    const float damage = static_cast<float>(collisionDamageBonus(e0, e1)) + impact;
    if (damage > 0.0f) {
      std::shared_ptr<framework::component::Component> via0 = shape0->getSelf();
      std::shared_ptr<framework::component::Component> via1 = shape1->getSelf();
      const double amount = damage;
      // The captured shared pointers keep both shapes and both entities alive until the outbox is
      // sent. Each side gets the same amount, with the other entity named in the message.
      deliver([via0, via1, e0, e1, amount] {
        via0->sendMessage(framework::messages::DamageMessage(amount, e1));
        via1->sendMessage(framework::messages::DamageMessage(amount, e0));
      });
    }
  }
  // The flag drops before sending, so whatever a handler passes to deliver now goes out directly.
  // The swap leaves m_Outbox empty for the next pass.
  m_InCollisionPass = false;
  std::vector<std::function<void()>> outbox;
  outbox.swap(m_Outbox);
  for (const auto& send : outbox) send();
}

void Physics::checkPlayerStanding(const EntityPtr& entity, btPersistentManifold* manifold) {
  if (static_cast<int>(entity->getSceneType()) != PLAYER) return;
  // With the player at y = 10 the limit is 9.5: a contact at 9.4 holds him up, one at exactly 9.5
  // does not.
  const float limit = static_cast<float>(entity->getPosition().y) - kStandingDepth;
  for (int p = 0; p < manifold->getNumContacts(); ++p) {
    if (limit > manifold->getContactPoint(p).getPositionWorldOnA().y()) m_Standing = true;
  }
}

bool Physics::sendCollisionMessages(const EntityPtr& a, const EntityPtr& b) {
  if (a->getStage() != framework::LifecycleHooks::Started || b->getStage() != framework::LifecycleHooks::Started) return false;
  using framework::component::ContainableComponent;
  using framework::component::Pickable;
  using Notice = framework::messages::CollisionMessage;
  // The first component of either kind decides the result: if its counterpart is absent on b, the
  // search ends with false and later components of a are not looked at.
  for (const auto& component : a->getComponents()) {
    if (dynamic_cast<Pickable*>(component.get())) {
      if (!b->getComponent<ContainableComponent>()) return false;
      // In both branches the containing entity receives the notice and the pickable one is named
      // in it.
      deliver([a, b] { b->sendMessage(Notice(a)); });
      return true;
    }
    if (dynamic_cast<ContainableComponent*>(component.get())) {
      if (!b->getComponent<Pickable>()) return false;
      deliver([a, b] { a->sendMessage(Notice(b)); });
      return true;
    }
  }
  return false;
}

double Physics::collisionDamageBonus(const EntityPtr& a, const EntityPtr& b) {
  return collisionDamageBonusFor(static_cast<int>(a->getSceneType()), static_cast<int>(b->getSceneType()));
}

}  // namespace grelk
