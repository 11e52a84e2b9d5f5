/*
 * Turns tower announcements, collisions, progress reports and arrivals into a pick-up, a walk and
 * a hand-over. An announcement gives the tower and a collision the item, in either order; once
 * both are known, goToTower puts a destination on the owner. Progress reports are then passed on
 * as journeys, and an arrival or a standstill close to the tower leads to arriveAtTower, which
 * delivers the item or drops it. The handlers share m_Tower and m_Item, and isReady guards the
 * steps that need both.
 */
#include "game/creatures/activities/CarryToTowerComponent.h"

#include <cmath>

#include <boost/signals2/connection.hpp>

#include "framework/Clock.h"
#include "framework/LifecycleHooks.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/DestinationComponent.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "game/creatures/activities/CarryableSceneTypes.h"

namespace grelk {

namespace m = framework::messages;
using framework::Vector4d;
using framework::component::DestinationComponent;

namespace carry_to_tower {
// Where the held item hangs: its length is the hold distance.
const Vector4d kHoldOffset(0.3, 0.0, 0.3, 0.0);
constexpr double kJourneyHeight = 1.0;
}  // namespace carry_to_tower

CarryToTowerComponent::CarryToTowerComponent(const std::shared_ptr<framework::Entity>& owner) : AI(owner) {}

void CarryToTowerComponent::init() {
  using framework::component::connectWeakly;
  using framework::component::connectWeaklyToProcessing;
  using framework::component::onProcessingWorker;
  connectWeaklyToProcessing(*this, &CarryToTowerComponent::handleTowerMessage, onProcessingWorker);
  connectWeakly(*this, &CarryToTowerComponent::handleCollisionMessage, onProcessingWorker);
  connectWeakly(*this, &CarryToTowerComponent::handleDestinationPositionMessage, onProcessingWorker);
  connectWeakly(*this, &CarryToTowerComponent::handleArrivedMessage, onProcessingWorker);
}

void CarryToTowerComponent::update() {
  // Sent when this call is the one that finds the item shut down; empty hands alone pass the check
  // and send nothing from here.
  if (!checkCarriedItem()) sendMessage(m::NothingToCarryMessage());
}

bool CarryToTowerComponent::checkCarriedItem() {
  // An entity that has been shut down has no components left.
  if (m_Item && m_Item->getComponents().empty()) {
    m_Item.reset();
    return false;
  }
  return true;
}

// The item check comes first because it may clear m_Item. It also returns true for empty hands, so
// m_Item still has to be tested.
bool CarryToTowerComponent::isReady() { return checkCarriedItem() && !m_Tower.expired() && m_Item; }

double CarryToTowerComponent::towerDistanceSquared() {
  const std::shared_ptr<framework::Entity> tower = m_Tower.lock();
  if (!tower) return -1.0;
  const double d2 = getPosition().distanceSquared(tower->getPosition());
  // A known tower at exactly 20 units is kept, as 400 is not above 400, while handleTowerMessage
  // takes a new one only below that.
  if (d2 > m_TowerRange * m_TowerRange) {
    m_Tower.reset();
    return -1.0;
  }
  return d2;
}

bool CarryToTowerComponent::hasDestination() const {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  return owner && owner->getCurrentComponent<DestinationComponent>();
}

// Picks destinations out by type, so the owner's other components stay.
void CarryToTowerComponent::removeDestinations() {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!owner) return;
  for (const auto& component : owner->getCurrentComponents())
    if (std::dynamic_pointer_cast<DestinationComponent>(component)) owner->removeComponent(component);
}

void CarryToTowerComponent::goToTower() {
  if (!isReady()) return;
  const std::shared_ptr<framework::Entity> owner = getOwner();
  const std::shared_ptr<framework::Entity> tower = m_Tower.lock();
  if (!owner || !tower) return;
  m_Pacing.reset();
  // A watch left over from an earlier walk would keep its old start time and could report a
  // standstill as soon as the carrier comes near this tower.
  m_Blocked.reset();
  owner->addComponent(std::make_shared<DestinationComponent>(owner, tower->getPosition(), false, kArrivalRadius));
}

void CarryToTowerComponent::handleTowerMessage(const m::StorehouseMessage& message) {
  const std::shared_ptr<framework::Entity> announcer = message.getEntity();
  if (!announcer) return;
  // This call forgets a known tower that is out of range; its -1 then lets an announcer within
  // range take the place.
  const double current = towerDistanceSquared();
  const double d2 = getPosition().distanceSquared(announcer->getPosition());
  if (!(d2 < m_TowerRange * m_TowerRange)) return;
  // A known tower 10 units away gives way to one at 8, since 100 > 64; an equally distant one
  // changes nothing.
  if (current > d2 || current < 0.0) {
    m_Tower = announcer;
    sendMessage(m::SetDestinationMessage(announcer->getPosition(), false));
  }
  // Starts the walk for an item picked up before a tower was known. With empty hands goToTower
  // returns at once and the tower is just remembered.
  if (!m_Tower.expired() && !hasDestination()) goToTower();
}

void CarryToTowerComponent::handleCollisionMessage(const m::CollisionMessage& message) {
  const std::shared_ptr<framework::Entity> other = message.getEntity();
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!m_Item && other && owner && canCarrySceneType(owner->getSceneType(), other->getSceneType()) &&
      other->getStage() == framework::LifecycleHooks::Started) {
    // Set before goToTower, whose isReady check needs it. With no tower known, the item is held
    // until an announcement starts the walk.
    m_Item = other;
    sendMessage(m::HoldEntityMessage(m_Item, carry_to_tower::kHoldOffset));
    goToTower();
    return;
  }
  // While an item is held, a further collision fails both tests and changes nothing.
  if (!m_Item) sendMessage(m::NothingToCarryMessage());
}

void CarryToTowerComponent::handleDestinationPositionMessage(const m::OnTheWayMessage& message) {
  if (!isReady()) {
    removeDestinations();
    return;
  }
  const double now = framework::getElapsedSeconds();
  // The tower's body keeps a carrier pushed into one of its corners farther
  // from the tower's foot than the arrival radius: stopped that close, it
  // has arrived.
  if (m_Blocked.blocked(std::sqrt(getPosition().distanceSquared(message.getVector())), now)) {
    arriveAtTower();
    return;
  }
  if (!m_Pacing.due(message.getVector(), now)) return;
  sendMessage(m::JourneyMessage(getPosition(), message.getVector(), carry_to_tower::kJourneyHeight));
}

void CarryToTowerComponent::handleArrivedMessage(const m::ArrivedMessage&) { arriveAtTower(); }

void CarryToTowerComponent::arriveAtTower() {
  // Also ignores a second arrival after the hand-over: deliver and dropRefusedItem both clear
  // m_Item, so isReady is false by then.
  if (!isReady()) return;
  removeDestinations();
  const std::shared_ptr<framework::Entity> tower = m_Tower.lock();
  if (towerHasRoomFor(tower, m_Item)) {
    deliver(tower);
  } else {
    dropRefusedItem();
  }
}

bool CarryToTowerComponent::towerHasRoomFor(const std::shared_ptr<framework::Entity>& tower,
                                            const std::shared_ptr<framework::Entity>& item) const {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!tower || !item || !processing) return false;
  // The tower's inventory answers on this thread, inside the send; no answer
  // (no inventory, or no item it knows) counts as no room.
  auto answer = std::make_shared<int>(0);  // 0 none, 1 room, 2 full
  // Connected before the question is sent, or an answer given inside the send would be missed. The
  // scoped connection stops listening when the method returns.
  const boost::signals2::scoped_connection listening(tower->getDispatcher().connect<InventoryFullMessage>(
      [answer](const InventoryFullMessage& full) { *answer = full.getFlag() ? 2 : 1; }));
  processing->send(HasRoomMessage(tower, item));
  return *answer == 1;
}

// Called only after towerHasRoomFor said yes, which it does not do for a null tower or item, so
// both can be used here without a check.
void CarryToTowerComponent::deliver(const std::shared_ptr<framework::Entity>& tower) {
  const std::shared_ptr<framework::Entity> item = m_Item;
  tower->sendMessage(StoreItemMessage(item));
  sendMessage(TakenIntoInventoryMessage());
  item->removeFromProcessing();
  m_Item.reset();
}

void CarryToTowerComponent::dropRefusedItem() {
  // The item stays in the world where the carrier stands; a full tower is
  // not walked to again until it announces itself anew.
  sendMessage(m::DropHeldMessage());
  // Both are cleared before the last message, so a handler running inside that send finds the
  // carrier empty-handed and without a tower.
  m_Item.reset();
  m_Tower.reset();
  sendMessage(m::NothingToCarryMessage());
}

}  // namespace grelk
