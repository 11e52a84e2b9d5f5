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

namespace grelk {

class CarryToDropDestinationComponent : public framework::component::AI {
 public:
  static constexpr double kRadius = 20.0;
  static constexpr double kArrivalRadius = 1.7;
  static constexpr double kWalkHeight = 2.0;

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

  std::weak_ptr<framework::Entity> m_Destination;
  std::weak_ptr<framework::Entity> m_Carried;
  const double m_Radius = kRadius;
};

// "[x,y,z]": a position in the robots' log lines.
std::string robotPositionText(const framework::Vector4d& position);

}  // namespace grelk
