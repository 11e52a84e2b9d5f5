/*
 * Tells the owner about a nearby target, with three flags deciding when to stay silent. The
 * handlers and update work together as a cycle: update arms near a grounded target, a collision
 * turns armed into paused, and a flight notice lifts the pause.
 */
#include "game/creatures/bird/DetectFlyingObjectComponent.h"

#include "framework/Worker.h"
#include "framework/components/ConnectWeakly.h"

namespace grelk {

using framework::Entity;
using framework::component::connectWeakly;
using framework::component::onProcessingWorker;
using framework::component::weakHandler;
using namespace framework::messages;

DetectFlyingObjectComponent::DetectFlyingObjectComponent(const std::shared_ptr<Entity>& owner,
                                                         const std::shared_ptr<Entity>& target, double radius)
    : AI(owner), m_Target(target), m_Radius(radius) {}

void DetectFlyingObjectComponent::init() {
  if (m_Target) {
    // On the target's dispatcher, kept in this component's connection list:
    // it ends with the component, not with the target.
    auto handler = weakHandler(*this, &DetectFlyingObjectComponent::handleFlyUsingFuelMessage);
    const std::shared_ptr<framework::Worker> worker = processingWorker();
    keepConnection(worker ? m_Target->getDispatcher().connectOn<FlyUsingFuelMessage>(worker, handler)
                          : m_Target->getDispatcher().connect<FlyUsingFuelMessage>(handler));
  }
  connectWeakly(*this, &DetectFlyingObjectComponent::handleCollisionMessage, onProcessingWorker);
}

void DetectFlyingObjectComponent::handleFlyUsingFuelMessage(const FlyUsingFuelMessage& message) {
  m_Flying = message.isFlying();
  // Landing does not lift a pause; only a notice of flight does. After it, the target must be on
  // the ground within the radius again before a collision can pause anew.
  if (m_Flying) m_Paused = false;
}

void DetectFlyingObjectComponent::handleCollisionMessage(const AiCollisionMessage&) {
  if (!m_Armed) return;
  m_Paused = true;
  m_Armed = false;
}

void DetectFlyingObjectComponent::update() {
  if (m_Paused || !m_Target) return;
  std::shared_ptr<Entity> owner = getOwner();
  if (!owner) return;
  const double d = m_Target->getPosition().distance(owner->getPosition());
  if (!m_Flying) {
    // Walking out of the radius does not disarm: once armed, a collision pauses wherever the
    // target stands by then.
    if (!m_Armed && d < m_Radius) m_Armed = true;
  } else {
    m_Armed = false;
  }
  if (d < m_Radius) sendMessage(DetectedMessage(owner, m_Target));
}

}  // namespace grelk
