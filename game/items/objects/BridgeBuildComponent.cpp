/*
 * Gathers announced posts in two slots and turns each full pair into one bridge order. Every
 * BridgeStartSetMessage fills the first empty slot, end A before end B, and then tries to build,
 * which does nothing while a slot is empty.
 */
#include "game/items/objects/BridgeBuildComponent.h"

#include "framework/messages/catalogue/WorldMessages.h"
#include "game/items/objects/BridgeSegmentDistance.h"

namespace grelk {

void BridgeBuildComponent::init() {
  const std::weak_ptr<BridgeBuildComponent> weak = std::static_pointer_cast<BridgeBuildComponent>(getSelf());
  connectToProcessing<BridgeStartSetMessage>([weak](const BridgeStartSetMessage& message) {
    if (auto self = weak.lock()) self->handleBridgeStartSet(message);
  });
}

void BridgeBuildComponent::handleBridgeStartSet(const BridgeStartSetMessage& message) {
  {
    // This lock must be released before tryBuild, which takes the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(m_EndsLock);
    End* free = !m_EndA.set ? &m_EndA : !m_EndB.set ? &m_EndB : nullptr;
    if (free) *free = End{true, message.getPosition(), message.getEntity()};
  }
  tryBuild();
}

void BridgeBuildComponent::tryBuild() {
  End start, end;
  {
    std::lock_guard<std::mutex> lock(m_EndsLock);
    if (!m_EndA.set || !m_EndB.set) return;
    start = std::move(m_EndA);
    end = std::move(m_EndB);
    // Moving an End only copies its set flag, so without this reset both slots would still count
    // as full and the next post would find no place.
    m_EndA = End{};
    m_EndB = End{};
  }
  sendToProcessing(BuildBridgeMessage(start.position, end.position, &bridgeSegmentDistance));
  if (start.entity) start.entity->removeFromProcessing();
  if (end.entity) end.entity->removeFromProcessing();
}

BridgeBuildComponent::End BridgeBuildComponent::getEndA() const {
  std::lock_guard<std::mutex> lock(m_EndsLock);
  return m_EndA;
}

BridgeBuildComponent::End BridgeBuildComponent::getEndB() const {
  std::lock_guard<std::mutex> lock(m_EndsLock);
  return m_EndB;
}

}  // namespace grelk
