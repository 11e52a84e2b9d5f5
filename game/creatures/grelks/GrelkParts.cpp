/*
 * Holds the steps grelks share at both ends of their life: settling the body at the start, and a
 * blast followed by removal at the end.
 */
#include "game/creatures/grelks/GrelkParts.h"

#include "framework/NodeComponent.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/items/ExplosionTypes.h"

namespace grelk::grelkparts {

void settleBody(framework::Entity& entity, const NodePtr& node, int shadowMode, double friction) {
  namespace m = framework::messages;
  // A missing node skips just the shadow; the body messages are still sent.
  if (node) node->setShadowMode(0, shadowMode);
  entity.sendMessage(m::AngularFactorMessage(1.0, framework::Vector4d(0.0, 0.0, 0.0, 0.0)));
  entity.sendMessage(m::FrictionMessage(friction, framework::Vector4d(0.0, 1.0, 0.0, 0.0)));
}

void blastAndLeave(framework::Entity& entity, double radius) {
  // The blast is placed from the entity, so it is added before the removal is requested.
  addBlastAt(entity, radius, explosionTypeExplosion1());
  entity.removeFromProcessing();
}

bool explodeOnce(framework::Entity& entity, DeathLatch& death, double radius) {
  // A failed claim means an earlier call has already set off the blast, so neither blast nor
  // removal is repeated.
  if (!death.claim()) return false;
  blastAndLeave(entity, radius);
  return true;
}

}  // namespace grelk::grelkparts
