#pragma once
// Messages between an entity's behaviour and player components: detection,
// tool reset, flying on fuel and the camera's view; journeys and
// destinations, attacks, fetching and feeding, seeking and following. World
// messages.
#include <memory>

#include "framework/math/GrelkVector.h"
#include "framework/messages/Message.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/messages/families/NoticeFamilies.h"
#include "framework/messages/families/PositionFamilies.h"

namespace framework {
class Entity;
}

namespace framework::messages {

// Journeys: the owner has arrived (11), is on its way to a destination (18),
// gets a new destination (20) or walks from a start to an end (34).
using ArrivedMessage = EntityMessage<11>;
using OnTheWayMessage = ObjectActionVectorMessage_base<18>;
using SetDestinationMessage = ObjectActionVectorRemoveMessage_base<20>;
using JourneyMessage = ObjectActionStartEndHeightMessage_base<34>;

// True with the entity to attack, false to end the attack.
using AttackMessage = EntityBoolMessage_base<22>;
using FleeMessage = ObjectActionMessage_base<23>;

// Something to fetch (36), a storehouse that takes items (37).
using ItemAvailableMessage = EntityMessage<36>;
using StorehouseMessage = EntityMessage<37>;

// Feeding: a food target is offered (39), reached (40), taken (41) and ended
// by a collision (42).
using FoodTargetMessage = EntityMessage<39>;
using ReachedFoodMessage = ObjectActionEntityMessage_base<40>;
using FoodTargetTakenMessage = ObjectStateMessage_base<41>;
using FoodTargetEndedMessage = ObjectStateMessage_base<42>;

using SeekEndedMessage = ObjectStateMessage_base<43>;
// The player calls the Buddy: follow me, or stop when it already follows.
using CallBuddyMessage = ObjectActionMessage_base<53>;
using FollowEndedMessage = ObjectActionMessage_base<54>;

// 13: the detector (the detecting component's owner) has detected the other
// entity. A copy keeps both alive; destruction releases the detected entity
// before the detector.
class DetectedMessage : public Message<13, kWorldMessage> {
 public:
  DetectedMessage() = default;
  DetectedMessage(const std::shared_ptr<Entity>& detector, const std::shared_ptr<Entity>& detected)
      : m_Detector(detector), m_Detected(detected) {}

  std::shared_ptr<Entity> getDetector() const { return m_Detector; }
  std::shared_ptr<Entity> getDetected() const { return m_Detected; }

 private:
  std::shared_ptr<Entity> m_Detector;
  std::shared_ptr<Entity> m_Detected;
};

// 57: first flag: the inventory clears its selection; second flag: the
// weapon holder lets go of its weapon. Each handler reads only its own flag.
class DeactivateAllToolsMessage : public Message<57, kWorldMessage> {
 public:
  DeactivateAllToolsMessage() = default;
  DeactivateAllToolsMessage(bool deselectTool, bool dropWeapon)
      : m_DeselectTool(deselectTool), m_DropWeapon(dropWeapon) {}

  bool getDeselectTool() const { return m_DeselectTool; }
  bool getDropWeapon() const { return m_DropWeapon; }

 private:
  bool m_DeselectTool = false;
  bool m_DropWeapon = false;
};

// 105: where the player's eye is, where it looks and the point looked at.
class CameraDataMessage : public Message<105, kWorldMessage> {
 public:
  CameraDataMessage() = default;
  CameraDataMessage(const Vector4d& eye, const Vector4d& view, const Vector4d& target)
      : m_Eye(eye), m_View(view), m_Target(target) {}

  Vector4d getEye() const { return m_Eye; }
  Vector4d getView() const { return m_View; }
  Vector4d getTarget() const { return m_Target; }

 private:
  Vector4d m_Eye;
  Vector4d m_View;
  Vector4d m_Target;
};

// 130: whether the player flies on fuel now; repeated on every update of the
// player's flying component.
class FlyUsingFuelMessage : public Message<130, kWorldMessage> {
 public:
  FlyUsingFuelMessage() = default;
  explicit FlyUsingFuelMessage(bool flying) : m_Flying(flying) {}

  bool isFlying() const { return m_Flying; }

 private:
  bool m_Flying = false;
};

}  // namespace framework::messages
