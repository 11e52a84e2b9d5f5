/*
 * Two start times and a flag, checked in update(), switch between rest and flight, while the
 * message handlers steer in between. startWhirl() aims a DestinationComponent at the first ring
 * point, and arrivals during the flight then advance m_Waypoint and send it out as the next
 * destination. init() has to run before the first whirl, because the ring holds only default
 * points until then. The destination component is held by a weak pointer, so this class does not
 * keep it alive.
 */
#include "framework/components/WhirlComponent.h"

#include "framework/Clock.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/DestinationComponent.h"
#include "framework/components/Steering.h"
#include "framework/components/Timing.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace framework::component {

using namespace framework::messages;

namespace {
const Vector4d kNoGravity(0.0, 0.0, 0.0, 0.0);
const Vector4d kWeakGravity(0.0, -0.1, 0.0, 0.0);
}  // namespace

// Both times start at construction, so the first rest is counted from here and not from init().
WhirlComponent::WhirlComponent(const std::shared_ptr<Entity>& owner, const Vector4d& centre, double radius)
    : AI(owner),
      m_Radius(radius),
      m_WhirlStartTime(getElapsedSeconds()),
      m_RestStartTime(getElapsedSeconds()),
      m_RaisedCentre(centre + Vector4d(0.0, 1.0, 0.0, 0.0)) {}

void WhirlComponent::init() {
  const double r = m_Radius;
  const double h = 0.5 * r;
  const Vector4d offsets[8] = {{h, r, h, 0.0},  {0.0, r, h, 0.0},  {-h, r, h, 0.0}, {-h, r, 0.0, 0.0},
                               {-h, r, -h, 0.0}, {0.0, r, -h, 0.0}, {h, r, -h, 0.0}, {h, r, 0.0, 0.0}};
  for (std::size_t i = 0; i < m_Ring.size(); ++i) m_Ring[i] = m_RaisedCentre + offsets[i];
  connectWeakly(*this, &WhirlComponent::onArrived);
  connectWeakly(*this, &WhirlComponent::onAttackTarget);
}

void WhirlComponent::update() {
  const double now = getElapsedSeconds();
  if (!m_Whirling.load() && wholeSecondsBetween(m_RestStartTime.load(), now) > 10) {
    if (std::shared_ptr<Entity> owner = getOwner()) startWhirl(owner);
    sendMessage(GravityMessage(0.0, kNoGravity));
    // The start time goes in before the flag is set: the check below then measures from now and
    // gets 0 s, not the age of the previous whirl.
    m_WhirlStartTime.store(now);
    m_Whirling.store(true);
  }
  if (m_Whirling.load() && wholeSecondsBetween(m_WhirlStartTime.load(), now) > 30) {
    sendMessage(SetDestinationMessage(m_RaisedCentre, false));
    sendMessage(GravityMessage(1.0, kWeakGravity));
    m_RestStartTime.store(now);
    m_Whirling.store(false);
  }
}

void WhirlComponent::startWhirl(const std::shared_ptr<Entity>& owner) {
  std::shared_ptr<DestinationComponent> kept;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Waypoint = m_Ring[0];
    kept = m_Destination.lock();
  }
  // Still on the owner (not removed by an arrival or an attack, which
  // clear its owner link): reused.
  if (kept && kept->getOwner() == owner) {
    sendMessage(SetDestinationMessage(m_Ring[0], false));
    return;
  }
  auto destination = std::make_shared<DestinationComponent>(owner, m_Ring[0], false, kDestinationRadius);
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Stored before addComponent(), so removeDestinations() can find the component even before it
    // shows up in the owner's list.
    m_Destination = destination;
  }
  owner->addComponent(destination);
}

void WhirlComponent::onArrived(const ArrivedMessage&) {
  if (!getOwner()) return;
  if (!m_Whirling.load()) {
    removeDestinations();
    return;
  }
  // nextWaypoint() and getWaypoint() each take m_Lock, which is not recursive, so it must not be
  // held here.
  nextWaypoint();
  sendMessage(SetDestinationMessage(getWaypoint(), false));
}

void WhirlComponent::onAttackTarget(const AttackMessage&) {
  if (!getOwner()) return;
  // This also clears m_Destination, so the next startWhirl() adds a new component; m_Whirling
  // stays as it is.
  removeDestinations();
  sendMessage(GravityMessage(1.0, kWeakGravity));
}

void WhirlComponent::nextWaypoint() {
  std::lock_guard<std::mutex> lock(m_Lock);
  // Stops one short of the end, so k + 1 stays inside the ring and the last point falls through to
  // the first.
  for (std::size_t k = 0; k + 1 < m_Ring.size(); ++k) {
    if (samePlace(m_Waypoint, m_Ring[k])) {
      m_Waypoint = m_Ring[k + 1];
      return;
    }
  }
  m_Waypoint = m_Ring[0];
}

void WhirlComponent::removeDestinations() {
  std::shared_ptr<Entity> owner = getOwner();
  if (!owner) return;
  std::shared_ptr<DestinationComponent> kept;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    kept = m_Destination.lock();
    m_Destination.reset();
  }
  // One added in this very frame joins the owner's list only at the next
  // frame: it is named here so that it goes too.
  if (kept) owner->removeComponent(kept);
  for (const auto& component : owner->getComponents()) {
    if (std::dynamic_pointer_cast<DestinationComponent>(component)) owner->removeComponent(component);
  }
}

Vector4d WhirlComponent::getWaypoint() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Waypoint;
}

}  // namespace framework::component
