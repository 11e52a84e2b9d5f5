#pragma once
// What the buddy is doing: wandering (the idle activity), seeking an item
// that became available, carrying an item it bumped into to the storehouse
// tower, or following the player. Each activity is a component of its own
// (game/creatures/activities) that this component adds to the buddy and
// removes again; it keeps all five (the GoComponent that seeking and
// carrying walk with is added once and then only switched on and off) for
// the buddy's whole life, so an activity picks up where it stopped.
//
//   in (activity flags: following, seeking, wandering, carrying)
//   36 item available (bus)  only wandering: -> seeking; the announcement
//                            is handed on to the seek (re-sent on the buddy)
//   91 collision             wandering or seeking: -> carrying; re-sent, so
//                            the carry component judges the touched entity
//   53 call                  not following: -> following; re-sent, so the
//                            follow switch turns following on. While
//                            following only the follow switch hears it
//                            (and ends following with 54)
//   54 follow ended          -> wandering
//   43 seek ended            -> wandering (when nothing else runs)
//   187 delivered, 90 nothing to carry -> wandering (when nothing else runs)
//
// A re-sent message reaches this component's handler a second time; the
// flags make that pass do nothing. A call is not re-sent when the follow
// switch, taken off and put back within one frame, is still subscribed: it
// hears the call itself. Exactly one activity component is on the
// buddy in every state. No timer and no update work of its own.
//
// Threads: every handler is bound to "ProcessingWorker", where the buddy's
// frames run, so the flags are plain fields and a re-send is heard at once,
// inside the handler. A collision from the physics thread or a call from
// the input thread is handled there between two frames.
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "game/creatures/activities/SwitchedComponent.h"

namespace framework::component {
class GoComponent;
class WanderComponent;
}  // namespace framework::component

namespace grelk {

class CarryToTowerComponent;
class FollowPlayerComponent;
class SeekComponent;

class BehaviourBuddyComponent : public framework::component::AI {
 public:
  static constexpr double kDetectRadius = 20.0;
  static constexpr double kFollowMinimumDistance = 2.0;
  static constexpr double kFollowSecondDistance = 1.0;

  explicit BehaviourBuddyComponent(const std::shared_ptr<framework::Entity>& owner);
  ~BehaviourBuddyComponent() override;

  // Makes the five activity components, starts wandering, subscribes.
  void init() override;

  void handleItemAvailableMessage(const framework::messages::ItemAvailableMessage& message);
  void handleCollisionMessage(const framework::messages::CollisionMessage& message);
  void handleSeekEndedMessage(const framework::messages::SeekEndedMessage& message);
  void handleFollowRequestMessage(const framework::messages::CallBuddyMessage& message);
  void handleFollowEndedMessage(const framework::messages::FollowEndedMessage& message);
  void handleCarryEndedMessage(const TakenIntoInventoryMessage& message);
  void handleNothingToCarryMessage(const framework::messages::NothingToCarryMessage& message);

  // Read on "ProcessingWorker" (or after waiting for it).
  bool isFollowing() const { return m_Follow.isAttached(); }
  bool isSeeking() const { return m_Seek.isAttached(); }
  bool isWandering() const { return m_Wander.isAttached(); }
  bool isCarrying() const { return m_Carry.isAttached(); }
  std::shared_ptr<FollowPlayerComponent> getFollow() const { return m_Follow.get(); }
  std::shared_ptr<SeekComponent> getSeek() const { return m_Seek.get(); }
  std::shared_ptr<CarryToTowerComponent> getCarry() const { return m_Carry.get(); }
  std::shared_ptr<framework::component::GoComponent> getGo() const { return m_Go; }
  std::shared_ptr<framework::component::WanderComponent> getWander() const { return m_Wander.get(); }

 private:
  void startWandering();
  void stopWandering();
  void startSeeking();
  void stopSeeking();
  void startCarrying();
  void stopCarrying();
  void startFollowing();
  void stopFollowing();
  void makeWalkingAvailable();
  void backToWanderingIfIdle();

  // Each activity is one component, put on the buddy and taken off again;
  // whether it is on is the buddy's state.
  SwitchedComponent<FollowPlayerComponent> m_Follow;
  SwitchedComponent<SeekComponent> m_Seek;
  SwitchedComponent<framework::component::WanderComponent> m_Wander;
  SwitchedComponent<CarryToTowerComponent> m_Carry;
  std::shared_ptr<framework::component::GoComponent> m_Go;
  // The follow switch has been on the buddy at least once (its owner link is
  // then cut only by its removal).
  bool m_FollowAdded = false;
};

}  // namespace grelk
