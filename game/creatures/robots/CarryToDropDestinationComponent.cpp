/*
 * Brings an object held by the owner to a destination entity and has it let go there. A carry
 * message stores the object, the next update() puts a DestinationComponent on the owner, and its
 * position reports become journeys until the owner arrives or is held back close by. Object and
 * destination are held weakly, so carrying ends by itself when either disappears.
 */
#include "game/creatures/robots/CarryToDropDestinationComponent.h"

#include <cmath>

#include "framework/Clock.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/DestinationComponent.h"
#include "framework/math/BracketedText.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/platform/Logging.h"

namespace grelk {

CarryToDropDestinationComponent::CarryToDropDestinationComponent(const std::shared_ptr<framework::Entity>& owner,
                                                                 const std::shared_ptr<framework::Entity>& destination)
    : AI(owner), m_Destination(destination) {}

CarryToDropDestinationComponent::~CarryToDropDestinationComponent() = default;

void CarryToDropDestinationComponent::init() {
  using framework::component::connectWeakly;
  using framework::component::onProcessingWorker;
  connectWeakly(*this, &CarryToDropDestinationComponent::handlePositionMessage, onProcessingWorker);
  connectWeakly(*this, &CarryToDropDestinationComponent::handleArrivedMessage, onProcessingWorker);
  connectWeakly(*this, &CarryToDropDestinationComponent::handleCarryMessage, onProcessingWorker);
}

void CarryToDropDestinationComponent::update() {
  // The test keeps it to one walk at a time; without it each frame would add another
  // DestinationComponent.
  if (isCarrying() && !hasDestinationComponent()) addDestinationComponent();
  if (m_Destination.expired()) sendMessage(framework::messages::CarryingEndedMessage());
}

// Asks the current components, which include one added in this same frame.
bool CarryToDropDestinationComponent::hasDestinationComponent() const {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  return owner && owner->getCurrentComponent<framework::component::DestinationComponent>();
}

// Each walk starts with a fresh blocked check, so distances from an earlier walk do not count.
void CarryToDropDestinationComponent::addDestinationComponent() {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  const std::shared_ptr<framework::Entity> destination = m_Destination.lock();
  if (!owner || !destination || m_Carried.expired()) return;
  // Where the station stands now: the walk does not follow it afterwards.
  m_Blocked.reset();
  owner->addComponent(std::make_shared<framework::component::DestinationComponent>(
      owner, destination->getPosition(), false, kArrivalRadius));
}

void CarryToDropDestinationComponent::removeDestinationComponents() {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!owner) return;
  for (const auto& component : owner->getCurrentComponents()) {
    if (std::dynamic_pointer_cast<framework::component::DestinationComponent>(component))
      owner->removeComponent(component);
  }
}

void CarryToDropDestinationComponent::handlePositionMessage(const framework::messages::OnTheWayMessage& message) {
  if (isCarrying()) {
    const double distance = std::sqrt(getPosition().distanceSquared(message.getVector()));
    // Stopped 3.0 from the centre, the owner is outside the arrival radius of 1.7 and would get no
    // arrival, but it is within 3.5, so this counts as one.
    if (m_Blocked.blocked(distance, framework::getElapsedSeconds())) {
      arrive();
      return;
    }
    sendMessage(framework::messages::JourneyMessage(getPosition(), message.getVector(), kWalkHeight));
    return;
  }
  // Reports that still come after the object or destination is gone end the walk here.
  removeDestinationComponents();
  sendMessage(framework::messages::CarryingEndedMessage());
}

void CarryToDropDestinationComponent::handleArrivedMessage(const framework::messages::ArrivedMessage&) { arrive(); }

// Reached from an arrival and from a blocked walk. Emptying m_Carried at the end makes a second
// call return at once, so the object is dropped once.
void CarryToDropDestinationComponent::arrive() {
  const std::shared_ptr<framework::Entity> carried = m_Carried.lock();
  if (!carried || !isCarrying()) return;
  removeDestinationComponents();
  carried->sendMessage(framework::messages::DropHeldMessage());
  sendMessage(framework::messages::DropHeldMessage());
  GRELK_DEBUG("Bomb dropped at position: " << vectorToString(carried->getPosition()));
  m_Carried.reset();
}

void CarryToDropDestinationComponent::handleCarryMessage(const framework::messages::CarryObjectMessage& message) {
  // Comes first so that the test below sees a destination given up for distance. At 25 units, 625
  // exceeds 400: the object is not taken, and update() then reports the carrying ended.
  forgetFarDestination();
  const std::shared_ptr<framework::Entity> object = message.getEntity();
  if (!m_Destination.expired() && object && object->getStage() == framework::LifecycleHooks::Started) {
    m_Carried = object;
  }
}

// Height counts in the distance, and exactly 20 units still keeps the destination.
void CarryToDropDestinationComponent::forgetFarDestination() {
  const std::shared_ptr<framework::Entity> destination = m_Destination.lock();
  if (!destination) return;
  const framework::Vector4d d = destination->getPosition() - getPosition();
  if (d.x * d.x + d.y * d.y + d.z * d.z > m_Radius * m_Radius) m_Destination.reset();
}

}  // namespace grelk
