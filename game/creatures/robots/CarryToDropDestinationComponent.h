#pragma once
// Walks its owner, which holds an object, to a destination entity (a
// bomb-gather station) and drops the object there.
//
//   25 (object) ──the destination within 20 units──> carrying
//   update while carrying: a DestinationComponent (radius 1.7) at where the
//       destination stands now, once; it reports every frame:
//   18 (position) ── carrying: 34 (owner -> position, height 2) for the
//                    GoComponent; not carrying: its DestinationComponents
//                    go, 78 (carrying ended)
//                    stopped close to it (BlockedApproach, within 3.5:
//                    a step or the station's walls in the way): arrived,
//                    as 11
//   11 (arrived)  ── carrying: DestinationComponents go, 12 to the object
//                    and to the owner (its hold lets go), a debug line
//   update with the destination gone: 78, every frame
//
// An object offered while the destination is farther than 20 units (more
// than 400 squared) makes the component forget the destination for good;
// the behaviour makes a new one for the next station it finds.
//
// Threads: init, update and every handler run on "ProcessingWorker"
// (bound there), so the fields are plain.
#include <memory>
#include <string>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "game/creatures/activities/BlockedApproach.h"

namespace grelk {

class CarryToDropDestinationComponent : public framework::component::AI {
 public:
  static constexpr double kRadius = 20.0;
  static constexpr double kArrivalRadius = 1.7;
  static constexpr double kWalkHeight = 2.0;
  // A robot held back near the station stands farther from its centre than
  // the arrival radius: by a step of the slope below it, or by the bomb it
  // holds 1.2 ahead meeting the low walls (half the cage's 2.2 x 1.6
  // diagonal, the bomb's sphere of 0.6 and the hold: 3.2, and a little
  // height).
  static constexpr double kBlockedNear = 3.5;

  CarryToDropDestinationComponent(const std::shared_ptr<framework::Entity>& owner,
                                  const std::shared_ptr<framework::Entity>& destination);
  ~CarryToDropDestinationComponent() override;

  void init() override;
  void update() override;

  void handlePositionMessage(const framework::messages::OnTheWayMessage& message);
  void handleArrivedMessage(const framework::messages::ArrivedMessage& message);
  void handleCarryMessage(const framework::messages::CarryObjectMessage& message);

  // The worker's state: read it on "ProcessingWorker".
  std::shared_ptr<framework::Entity> getDestination() const { return m_Destination.lock(); }
  std::shared_ptr<framework::Entity> getCarried() const { return m_Carried.lock(); }
  bool isCarrying() const { return !m_Destination.expired() && !m_Carried.expired(); }

 private:
  bool hasDestinationComponent() const;
  void addDestinationComponent();
  void removeDestinationComponents();
  void forgetFarDestination();
  // Within the arrival radius, or stopped by the station's walls: the drop.
  void arrive();

  std::weak_ptr<framework::Entity> m_Destination;
  std::weak_ptr<framework::Entity> m_Carried;
  const double m_Radius = kRadius;
  BlockedApproach m_Blocked{kBlockedNear};
};

}  // namespace grelk
