#pragma once
// The walking robot's brain: which of its movement activities are on the
// robot at a time.
//
//   following (hostile robots): a FollowByGoingComponent walking after the
//       player, armed by a DetectComponent that reports the player within 20
//   carrying: a CarryToDropDestinationComponent with a GoComponent, walking
//       a grown dirt bomb to the robot's bomb-gather station
//
//   update, active, no station, more than 2 s since the last search:
//       carrying off, 68 (the robot) on the processing's bus
//   69 (station) answering, nearer than 10 and less than 1 higher or lower:
//       24 (station): it becomes the station, a new carrying component;
//       a hostile robot has it raise its protection (70); carrying on,
//       following off
//   13 (detected): following on, carrying off, 13 again for the follower
//   25 (carry the bomb): carrying on, following off, 25 again for the carrier
//   12 (dropped), 78 (carrying ended): carrying off
//   79 (switched off): everything off, detectors gone, inactive
//   80 (switched on): following off, detectors gone; hostile: a new follower
//       and detector; friendly with a station: the protection down (71)
//   update, hostile, the detector's player gone or never there (a robot
//       made before the player, a game loaded since): every 0.25 s the
//       player is looked for again, and once there the detector and the
//       follower are made anew for it
//
// Threads: init, update and every handler run on "ProcessingWorker" (bound
// there); a search is answered inside its send, on that thread, so the
// fields are plain. The player is creatureQuarry(). Each activity is one
// component kept here and put on or taken off the robot (SwitchedComponent).
#include <memory>

#include "framework/AI.h"
#include "framework/components/DetectComponent.h"
#include "framework/components/GoComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "game/creatures/activities/FollowByGoingComponent.h"
#include "game/creatures/robots/CarryToDropDestinationComponent.h"
#include "game/creatures/activities/SwitchedComponent.h"
#include "game/items/QuarryWatch.h"

namespace grelk {

class BombGather;

class BehaviorRobotMovingComponent : public framework::component::AI {
 public:
  static constexpr double kSearchInterval = 2.0;
  static constexpr double kDetectRadius = 20.0;
  // A station is taken when nearer than this, and less than kStationHeight
  // above or below the robot.
  static constexpr double kStationRadius = 10.0;
  static constexpr double kStationHeight = 1.0;
  static constexpr double kFollowMinimumDistance = 4.0;
  static constexpr double kFollowSecondDistance = 1.0;

  explicit BehaviorRobotMovingComponent(const std::shared_ptr<framework::Entity>& owner);
  ~BehaviorRobotMovingComponent() override;

  void init() override;
  void update() override;

  void handleGatherFoundMessage(const framework::messages::DropDestinationMessage& message);
  void handleDetectedMessage(const framework::messages::DetectedMessage& message);
  void handleCarryMessage(const framework::messages::CarryObjectMessage& message);
  void handleDropMessage(const framework::messages::DropHeldMessage& message);
  void handleBombGatherMessage(const framework::messages::BombGatherAnswerMessage& message);
  void handleDestinationLostMessage(const framework::messages::CarryingEndedMessage& message);
  void handleSwitchedOffMessage(const framework::messages::RobotSwitchedOffMessage& message);
  void handleSwitchedOnMessage(const framework::messages::RobotSwitchedOnMessage& message);

  // The worker's state: read it on "ProcessingWorker".
  bool isActive() const { return m_Active; }
  bool isFollowDetached() const { return !m_Follow.isAttached(); }
  bool isCarryDetached() const { return !m_Carry.isAttached(); }
  std::shared_ptr<FollowByGoingComponent> getFollow() const { return m_Follow.get(); }
  std::shared_ptr<CarryToDropDestinationComponent> getCarry() const { return m_Carry.get(); }
  std::shared_ptr<framework::component::GoComponent> getGo() const { return m_Go.get(); }
  std::shared_ptr<framework::component::DetectComponent> getDetect() const { return m_Detect; }
  std::shared_ptr<BombGather> getStation() const { return m_Station.lock(); }

 private:
  void attachFollow();
  void detachFollow();
  void attachCarry();
  void detachCarry();
  void removeDetectors();
  bool isSearchDue();
  // A new follower and detector of the player, the follower kept, the
  // detector attached.
  void makeFollowing(framework::Entity& robot);
  // A detector of the player, attached, its target remembered.
  void makeDetector(const std::shared_ptr<framework::Entity>& robot);
  // The detector and the follower of a player that is gone (or was never
  // there) are made anew once a player is there.
  void renewBlindDetector();
  std::int32_t robotState() const;

  SwitchedComponent<FollowByGoingComponent> m_Follow;
  SwitchedComponent<CarryToDropDestinationComponent> m_Carry;
  SwitchedComponent<framework::component::GoComponent> m_Go;
  std::shared_ptr<framework::component::DetectComponent> m_Detect;
  QuarryWatch m_DetectWatch;
  double m_LastSearchTime = 0.0;
  std::weak_ptr<BombGather> m_Station;
  bool m_Active = true;
};

}  // namespace grelk
