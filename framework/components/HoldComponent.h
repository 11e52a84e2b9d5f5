#pragma once
// Carries one other entity in front of its owner: every frame the held
// entity is moved (136) to the hold point, the owner's position plus the
// hold direction times the hold distance. The held entity's body leaves the
// physics world while it is carried (120) and comes back when it is let go
// (119).
//
//   in                      what happens
//   141 aim                 direction = (0, 0, 1) turned by the aim's angles
//   140 orientation         the same, until the first aim has arrived
//   32  hold (E, V)         takes E at distance |V|: 120, 10 to E, 61 to the
//                           owner; while something is held, removes that
//                           from the world instead and takes nothing
//   12  drop                119 to the held entity, 62 to the owner
//   76  put down            76, 136 (hold point), 119 to it, 63 to the owner
//   56  throw (f, v)        119, 93 (f, v) to it, 62 to the owner
//   1   entity gone (key)   forgets the held entity when the key is its own
//
// The held entity is a weak reference: the hold never keeps it alive, and
// one destroyed elsewhere ends the hold silently.
//
// Threads: aim and orientation come from the physics thread, requests from
// tools, creatures and the entity frame, the carrying from the frame. Every
// handler is bound to "ProcessingWorker", where the frame calls update(), so
// handlers and carrying run one at a time and share the direction, the held
// entity and the distance without a lock: a let-go takes the held entity
// out once, and every message goes out in the order above. The getters read
// that state: call them on "ProcessingWorker", or after waiting for it.
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/families/EntityFamilies.h"

namespace framework::component {

class HoldComponent : public AI {
 public:
  explicit HoldComponent(const std::shared_ptr<Entity>& owner);

  // Subscribes 141, 140, 32, 12, 76, 1, 56, in this order.
  void init() override;
  void update() override;

  void onAim(const messages::LookAnglesMessage& message);
  void onOrientation(const messages::OrientationMessage& message);
  void pickUp(const messages::HoldEntityMessage& message);
  void release(const messages::DropHeldMessage& message);
  void putDown(const messages::ThrowHeldMessage& message);
  void onObjectGone(const messages::ReleaseObjectIdMessage& message);
  void throwBomb(const messages::ThrownMessage& message);

  std::shared_ptr<Entity> getHeld() const;
  Vector4d getDirection() const;
  double getHoldDistance() const;
  // Owner position + direction x hold distance.
  Vector4d getHoldPoint() const;

 private:
  // The held entity, taken out of the hold; empty when nothing is held.
  std::shared_ptr<Entity> takeHeld();

  Vector4d m_Direction;
  bool m_AimSeen = false;
  std::weak_ptr<Entity> m_Held;
  double m_HoldDistance = 1.0;
};

}  // namespace framework::component
