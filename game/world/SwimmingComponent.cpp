/*
 * Compares the owner's height with the stored state at each collision notice and sends a message
 * only when the two disagree.
 */
#include "game/world/SwimmingComponent.h"

#include <memory>

#include "framework/Entity.h"

namespace grelk {

void SwimmingComponent::init() {
  // The handler holds a shared pointer, so the component stays alive while the connection keeps
  // the handler.
  const auto self = std::static_pointer_cast<SwimmingComponent>(getSelf());
  connect<CollisionMessage>([self](const CollisionMessage& message) { self->checkHeight(message); });
}

void SwimmingComponent::checkHeight(const CollisionMessage&) {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!owner) return;
  const bool below = owner->getPosition().y < kWaterLine;
  // A height of exactly -5.0 counts as above the water.
  if (below == m_UnderWater.load()) return;
  m_UnderWater.store(below);
  if (below) {
    notifyOwner(*owner, EnteredWaterMessage());
  } else {
    notifyOwner(*owner, LeftWaterMessage());
  }
}

void SwimmingComponent::notifyOwner(framework::Entity& owner, const framework::messages::Message_base& notice) {
  owner.sendMessage(notice);
  if (owner.getSceneType() == PLAYER) owner.sendToProcessing(notice);
}

}  // namespace grelk
