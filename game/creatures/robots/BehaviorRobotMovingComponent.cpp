/*
 * Switches a walking robot between following the player and carrying an object to a station, by
 * putting components kept here on the robot and taking them off again. Messages drive the
 * switching; update() only renews a stale detector and sends out station searches. An answer to a
 * search is checked for distance in handleBombGatherMessage, which passes the station on to
 * handleGatherFoundMessage, where it is stored and gets its carrier. The attached flags of the
 * kept components are the shared state the handlers test, so a component must go on and off
 * through them.
 */
#include "game/creatures/robots/BehaviorRobotMovingComponent.h"

#include <cmath>

#include "framework/Clock.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/ContainableComponent.h"
#include "framework/components/HoldComponent.h"
#include "framework/platform/Logging.h"
#include "game/creatures/robots/RobotMoving.h"
#include "game/creatures/robots/RobotState.h"
#include "game/items/CreatureQuarry.h"
#include "game/weapons/stations/BombGather.h"

namespace grelk {

namespace BehaviorRobotMovingComponent_cpp {

// The player is looked up once, here. A follower made before there is a player, or before a game
// is loaded, keeps that old answer until it is replaced.
SwitchedComponent<FollowByGoingComponent> followingOf(const std::shared_ptr<framework::Entity>& robot) {
  return SwitchedComponent<FollowByGoingComponent>(std::make_shared<FollowByGoingComponent>(
      robot, creatureQuarry(), BehaviorRobotMovingComponent::kFollowMinimumDistance,
      BehaviorRobotMovingComponent::kFollowSecondDistance));
}

}  // namespace BehaviorRobotMovingComponent_cpp

BehaviorRobotMovingComponent::BehaviorRobotMovingComponent(const std::shared_ptr<framework::Entity>& owner)
    : AI(owner) {}

BehaviorRobotMovingComponent::~BehaviorRobotMovingComponent() = default;

// Gives -1 when the owner is gone or is not a RobotMoving. The state is read afresh on each call,
// so a change shows at the next message.
std::int32_t BehaviorRobotMovingComponent::robotState() const {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  const auto* robot = dynamic_cast<const RobotMoving*>(owner.get());
  return robot ? robot->getState() : -1;
}

void BehaviorRobotMovingComponent::init() {
  using namespace BehaviorRobotMovingComponent_cpp;
  using framework::component::connectWeakly;
  using framework::component::onProcessingWorker;
  const std::shared_ptr<framework::Entity> robot = getOwner();
  if (!robot) return;
  // A robot of another state starts without a detector and can get one later, when it is switched
  // on as hostile.
  if (robotState() == ROBOT_HOSTILE) makeDetector(robot);
  robot->addComponent(std::make_shared<framework::component::ContainableComponent>(robot));
  robot->addComponent(std::make_shared<framework::component::HoldComponent>(robot));
  // Follower and GoComponent are only built here, not attached. m_Carry stays empty until a
  // station is found, and until then attachCarry() does nothing.
  m_Follow = followingOf(robot);
  m_Go = SwitchedComponent<framework::component::GoComponent>(
      std::make_shared<framework::component::GoComponent>(robot));
  connectWeakly(*this, &BehaviorRobotMovingComponent::handleGatherFoundMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviorRobotMovingComponent::handleDetectedMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviorRobotMovingComponent::handleCarryMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviorRobotMovingComponent::handleDropMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviorRobotMovingComponent::handleBombGatherMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviorRobotMovingComponent::handleDestinationLostMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviorRobotMovingComponent::handleSwitchedOffMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviorRobotMovingComponent::handleSwitchedOnMessage, onProcessingWorker);
}

void BehaviorRobotMovingComponent::attachFollow() {
  if (const std::shared_ptr<framework::Entity> robot = getOwner()) m_Follow.attach(*robot);
}

void BehaviorRobotMovingComponent::detachFollow() {
  if (const std::shared_ptr<framework::Entity> robot = getOwner()) m_Follow.detach(*robot);
}

// Carrier and GoComponent go on as a pair, since the carrier only sends journeys and the
// GoComponent walks them. Nothing happens without a carrier or when it is already on, so callers
// test m_Carry.isAttached() afterwards to learn the outcome.
void BehaviorRobotMovingComponent::attachCarry() {
  const std::shared_ptr<framework::Entity> robot = getOwner();
  if (!robot || !m_Carry.get() || m_Carry.isAttached()) return;
  m_Carry.attach(*robot);
  m_Go.attach(*robot);
}

// The carrier's flag speaks for both components, so m_Go must not be switched by itself. A
// repeated call does nothing, which lets several messages end the same trip.
void BehaviorRobotMovingComponent::detachCarry() {
  const std::shared_ptr<framework::Entity> robot = getOwner();
  if (!robot || !m_Carry.isAttached()) return;
  m_Carry.detach(*robot);
  m_Go.detach(*robot);
}

// Goes by type, so a DetectComponent that m_Detect does not point to is removed too. The emptied
// m_Detect also keeps renewBlindDetector() idle until a new detector is made.
void BehaviorRobotMovingComponent::removeDetectors() {
  if (const std::shared_ptr<framework::Entity> robot = getOwner()) {
    // Current: a detector added in this frame is not on the list yet.
    for (const auto& component : robot->getCurrentComponents()) {
      if (std::dynamic_pointer_cast<framework::component::DetectComponent>(component)) robot->removeComponent(component);
    }
  }
  m_Detect.reset();
}

// A true answer uses up the turn, so ask once per update. With the last search at 10.0, 12.0 is
// still too early; 12.1 gives true and becomes the new start.
bool BehaviorRobotMovingComponent::isSearchDue() {
  const double now = framework::getElapsedSeconds();
  if (now - m_LastSearchTime > kSearchInterval && m_Station.expired()) {
    m_LastSearchTime = now;
    return true;
  }
  return false;
}

// Detector and watch get the same lookup, so the watch judges the very player the detector looks
// for. An earlier detector is not removed here; callers do that first.
void BehaviorRobotMovingComponent::makeDetector(const std::shared_ptr<framework::Entity>& robot) {
  const std::shared_ptr<framework::Entity> quarry = creatureQuarry();
  m_Detect = std::make_shared<framework::component::DetectComponent>(robot, quarry, kDetectRadius);
  m_DetectWatch.watch(quarry, framework::getElapsedSeconds());
  robot->addComponent(m_Detect);
}

void BehaviorRobotMovingComponent::renewBlindDetector() {
  if (!m_Detect || !m_DetectWatch.due(framework::getElapsedSeconds())) return;
  const std::shared_ptr<framework::Entity> robot = getOwner();
  if (!robot) return;
  robot->removeComponent(m_Detect);
  makeDetector(robot);
  // The follower walks after the player it was made for: a new one for the
  // new player, on the robot if the old one was.
  const bool following = m_Follow.isAttached();
  // Must come before m_Follow is overwritten: afterwards nothing here could take the old follower
  // off the robot.
  detachFollow();
  m_Follow = BehaviorRobotMovingComponent_cpp::followingOf(robot);
  if (following) attachFollow();
}

void BehaviorRobotMovingComponent::update() {
  if (!m_Active) return;
  renewBlindDetector();
  if (!m_Station.expired()) return;
  if (!isSearchDue()) return;
  // No station is alive at this point, so a carrier still attached has nowhere to go. It comes off
  // before the send because the answer arrives inside it; a later detach would remove the carrier
  // just put on.
  if (m_Carry.isAttached()) detachCarry();
  const std::shared_ptr<framework::Entity> robot = getOwner();
  if (robot) sendToProcessing(framework::messages::FindBombGatherMessage(robot));
}

// Both limits are strict. A station 6 away along x and 0.5 higher gives 36.25, below 100, and is
// taken; one 3 away but 1.0 higher is refused. If a living station is already held, a debug line
// is written and the new one still replaces it.
void BehaviorRobotMovingComponent::handleBombGatherMessage(const framework::messages::BombGatherAnswerMessage& message) {
  const std::shared_ptr<BombGather> station = std::dynamic_pointer_cast<BombGather>(message.getEntity());
  if (!station) return;
  const framework::Vector4d d = getPosition() - station->getPosition();
  if (!m_Station.expired()) GRELK_DEBUG("Feil i BehaviorRobotMovingComponent.handleBombGatherMessage");
  if (d.x * d.x + d.y * d.y + d.z * d.z < kStationRadius * kStationRadius && std::fabs(d.y) < kStationHeight) {
    // Sent before attachCarry(), which needs the carrier that handleGatherFoundMessage builds for
    // this station.
    sendMessage(framework::messages::DropDestinationMessage(station));
    attachCarry();
    detachFollow();
  }
}

void BehaviorRobotMovingComponent::handleGatherFoundMessage(const framework::messages::DropDestinationMessage& message) {
  const std::shared_ptr<BombGather> station = std::dynamic_pointer_cast<BombGather>(message.getEntity());
  const std::shared_ptr<framework::Entity> robot = getOwner();
  if (!station || !robot) return;
  m_Station = station;
  // A carrier of an earlier station that is on the robot leaves it, and the
  // new one takes its place: a carrier left behind would walk the robot to
  // the old station for as long as the robot lives.
  const bool carrying = m_Carry.isAttached();
  // Only the carrier is exchanged. The GoComponent stays on the robot, so detachCarry() and
  // attachCarry() are not used here.
  if (carrying) m_Carry.detach(*robot);
  // The new carrier holds no object yet and walks only after another CarryObjectMessage reaches
  // it.
  m_Carry = SwitchedComponent<CarryToDropDestinationComponent>(
      std::make_shared<CarryToDropDestinationComponent>(robot, station));
  if (carrying) m_Carry.attach(*robot);
  if (robotState() == ROBOT_HOSTILE) station->sendMessage(framework::messages::RaiseProtectionMessage());
}

// The carrier was off the robot when this message came, so it is sent again once the carrier is
// on. The second delivery ends at the first test; without a carrier nothing is resent, so there is
// no loop.
void BehaviorRobotMovingComponent::handleCarryMessage(const framework::messages::CarryObjectMessage& message) {
  if (m_Carry.isAttached()) return;
  attachCarry();
  detachFollow();
  if (m_Carry.isAttached()) {
    if (const std::shared_ptr<framework::Entity> robot = getOwner()) robot->sendMessage(message);
  }
}

void BehaviorRobotMovingComponent::handleDetectedMessage(const framework::messages::DetectedMessage& message) {
  if (m_Follow.isAttached()) return;
  attachFollow();
  detachCarry();
  // Only when a follower came on: without one, a second delivery would find
  // the follower still off and send again without end.
  if (m_Follow.isAttached()) {
    if (const std::shared_ptr<framework::Entity> robot = getOwner()) robot->sendMessage(message);
  }
}

// The carrier's arrive() sends this to the robot too, so a finished trip takes carrier and
// GoComponent off.
void BehaviorRobotMovingComponent::handleDropMessage(const framework::messages::DropHeldMessage&) { detachCarry(); }

// The carrier repeats this message each frame while its destination is gone; taking it off ends
// that.
void BehaviorRobotMovingComponent::handleDestinationLostMessage(const framework::messages::CarryingEndedMessage&) {
  detachCarry();
}

// m_Active halts update() alone and no handler looks at it, so the detectors have to go for
// detection to stop. m_Station is kept for the next switching on.
void BehaviorRobotMovingComponent::handleSwitchedOffMessage(const framework::messages::RobotSwitchedOffMessage&) {
  detachCarry();
  detachFollow();
  removeDetectors();
  m_Active = false;
}

// attachFollow() works on getOwner(), so the robot passed in must be this component's owner.
void BehaviorRobotMovingComponent::makeFollowing(framework::Entity& robot) {
  const std::shared_ptr<framework::Entity> self = robot.getSelf();
  m_Follow = BehaviorRobotMovingComponent_cpp::followingOf(self);
  attachFollow();
  makeDetector(self);
}

// Clearing first matters when the robot is switched on twice in a row: otherwise it would end up
// with two detectors and a follower no longer reachable through m_Follow.
void BehaviorRobotMovingComponent::handleSwitchedOnMessage(const framework::messages::RobotSwitchedOnMessage&) {
  detachFollow();
  removeDetectors();
  if (const std::shared_ptr<framework::Entity> robot = getOwner()) {
    const std::int32_t state = robotState();
    if (state == ROBOT_HOSTILE) makeFollowing(*robot);
    const std::shared_ptr<BombGather> station = m_Station.lock();
    if (state == ROBOT_FRIENDLY && station) station->sendMessage(framework::messages::DropProtectionMessage());
  }
  m_Active = true;
}

}  // namespace grelk
