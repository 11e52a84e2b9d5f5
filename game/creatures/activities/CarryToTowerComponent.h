#pragma once
// The carrying activity: the carrier bumps into an item it may carry
// (canCarrySceneType), holds it in front of itself through its HoldComponent
// and walks it to the nearest storehouse tower it has heard of, where the
// tower's inventory takes it.
//
//   37 tower (bus)       nearest announced tower strictly within 20 units
//                        (a known one found farther is forgotten); a nearer
//                        one moves the destination (20); a tower and no
//                        destination yet: go to the tower
//   91 collision         empty-handed, carryable, started: hold it (32 with
//                        (0.3, 0, 0.3)) and go to the tower; otherwise, still
//                        empty-handed: nothing to carry (90)
//   go to the tower      + DestinationComponent(tower, radius 0.7) on the owner
//   18 on the way        ready: a journey (34) towards the point, paced by
//                        JourneyPacing; stopped close to it (BlockedApproach:
//                        the tower's body in the way): arrived, as 11; not
//                        ready: destinations removed
//   11 arrived           ready: destinations removed; the tower is asked for
//                        room (202, answered at once with 203 on the tower):
//                          room     store it (198 to the tower), delivered
//                                   (187), the item leaves the world
//                          no room  let go of it (12), forget this tower,
//                                   nothing to carry (90)
//   update               the held item was shut down: nothing to carry (90)
//
// "Sent out" messages (20, 32, 34, 90, 187, 12) go to the component's own
// dispatcher, then the owner's. Removed from its owner by the behaviour
// component, it keeps the known tower and a held item, and goes on with them
// when it is added again.
//
// Threads: every handler is bound to "ProcessingWorker", where update runs:
// the tower, the item and the pacing are plain fields. The room question is
// answered inside its send on that worker (the tower's inventory answers on
// the asker's thread).
#include <cstdint>
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "game/creatures/activities/BlockedApproach.h"
#include "game/creatures/activities/JourneyPacing.h"

namespace grelk {

class CarryToTowerComponent : public framework::component::AI {
 public:
  static constexpr double kTowerRange = 20.0;
  static constexpr double kArrivalRadius = 0.7;

  explicit CarryToTowerComponent(const std::shared_ptr<framework::Entity>& owner);

  // Subscribes 37 on the bus, then 91, 18 and 11 on the owner.
  void init() override;
  void update() override;

  void handleTowerMessage(const framework::messages::StorehouseMessage& message);
  void handleCollisionMessage(const framework::messages::CollisionMessage& message);
  void handleDestinationPositionMessage(const framework::messages::OnTheWayMessage& message);
  void handleArrivedMessage(const framework::messages::ArrivedMessage& message);

  // Read on "ProcessingWorker" (or after waiting for it).
  std::shared_ptr<framework::Entity> getTower() const { return m_Tower.lock(); }
  std::shared_ptr<framework::Entity> getItem() const { return m_Item; }

 private:
  // False (and the item forgotten) when the held item has been shut down.
  bool checkCarriedItem();
  bool isReady();
  // Squared distance to the known tower; -1 without one, or when it is now
  // out of range (then it is forgotten).
  double towerDistanceSquared();
  bool hasDestination() const;
  void removeDestinations();
  void goToTower();
  // Within the arrival radius, or stopped by the tower's body: the hand-over.
  void arriveAtTower();
  // Asks the tower, and hears its answer within the same send.
  bool towerHasRoomFor(const std::shared_ptr<framework::Entity>& tower,
                       const std::shared_ptr<framework::Entity>& item) const;
  void deliver(const std::shared_ptr<framework::Entity>& tower);
  void dropRefusedItem();

  std::weak_ptr<framework::Entity> m_Tower;
  std::shared_ptr<framework::Entity> m_Item;
  const double m_TowerRange = kTowerRange;
  JourneyPacing m_Pacing;
  BlockedApproach m_Blocked;
};

}  // namespace grelk
