/*
 * Looks ahead of a flier for low ground and turns it away. A ray request becomes a probe point,
 * the lookup answers later through onGround, and that sends the turn. m_Asking links the two ends:
 * the request sets it and the answer clears it.
 */
#include "game/creatures/bird/NoWaterContactComponent.h"

#include "framework/components/ConnectWeakly.h"
#include "game/items/placing/SpawnFactory.h"

namespace grelk {

using framework::Entity;
using framework::Vector3d;
using framework::Vector4d;
using framework::component::connectWeakly;
using framework::component::onProcessingWorker;
using namespace framework::messages;

namespace {

// The running world's chunk loader, through the spawn factory the program
// hands each new world to.
void askTheChunkLoader(const Vector4d& probe, const NoWaterContactComponent::GroundAnswer& answer) {
  postToChunk(probe, [answer](const Vector3d& surface) { answer(Vector4d(surface.x, surface.y, surface.z, 0.0)); });
}

}  // namespace

NoWaterContactComponent::NoWaterContactComponent(const std::shared_ptr<Entity>& owner, double heightOffset)
    : NoWaterContactComponent(owner, heightOffset, &askTheChunkLoader) {}

NoWaterContactComponent::NoWaterContactComponent(const std::shared_ptr<Entity>& owner, double heightOffset,
                                                 GroundLookup lookup)
    : AI(owner), m_HeightOffset(heightOffset), m_Lookup(std::move(lookup)) {}

void NoWaterContactComponent::init() {
  connectWeakly(*this, &NoWaterContactComponent::handleDoRaycastMessage, onProcessingWorker);
  connectWeakly(*this, &NoWaterContactComponent::handleOrientationMessage, onProcessingWorker);
}

void NoWaterContactComponent::handleOrientationMessage(const OrientationMessage& message) {
  m_Facing = message.getVector().rotateByEulerDegrees(Vector4d(1.0, 0.0, 0.0, 0.0)).normalize();
}

Vector4d NoWaterContactComponent::probeFor(const Vector4d& position, double length) const {
  // At (10, 20, 0), facing (1, 0, 0), with length 5 and a height offset of 2, the probe is (20,
  // 18, 0).
  Vector4d probe = position + m_Facing * (length * 2.0);
  probe.y -= m_HeightOffset;
  return probe;
}

void NoWaterContactComponent::handleDoRaycastMessage(const DoRaycastMessage& message) {
  // The exchange tests and sets the flag in one step, as the answer clears it from another thread.
  // The lookup is tested first, so without one the flag is never raised.
  if (!m_Lookup || m_Asking.exchange(true)) return;
  std::weak_ptr<NoWaterContactComponent> weak = std::static_pointer_cast<NoWaterContactComponent>(getSelf());
  m_Lookup(probeFor(message.getPosition(), message.getLength()), [weak](const Vector4d& surface) {
    if (std::shared_ptr<NoWaterContactComponent> self = weak.lock()) self->onGround(surface);
  });
}

void NoWaterContactComponent::onGround(const Vector4d& surface) {
  // Cleared before the early returns: if an answer without ground left the flag set, no later ray
  // request would be asked.
  m_Asking.store(false);
  // The no-ground test comes first, as its zero vector is no real height. A surface at exactly -5
  // still turns the owner; one at -4.9 does not.
  if (isNoSpawnPosition(surface) || surface.y > kWaterLevel) return;
  if (std::shared_ptr<Entity> owner = getOwner()) owner->getDispatcher().send(AddRotateMessage(0.0, kTurn, 0.0));
}

}  // namespace grelk
