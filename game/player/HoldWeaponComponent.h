#pragma once
// Holds the player's hand tool just in front of the camera and passes the
// player's tool actions on to it.
//
//   in (player's dispatcher)   what happens
//   33 hold this weapon        a WeaponTool only: the owner handed to it as
//                              its holder, reload sound (170) to the
//                              player, the look rotation (140) to the tool,
//                              61 (the tool) to the player
//   141 look angles            kept; the tool turns with them (140)
//   105 camera data            with a tool: eye and view kept, the tool
//                              moved to the hold point (136)
//   58, 59, 60 tool actions    forwarded to the tool as they came
//   12 drop                    63 (3 units ahead of the player) to the tool
//   76 throw                   63 to the tool, then to the player
//   57 (second flag)           let go where it stands
//   (every let-go takes the holder back from the tool)
//   1 entity gone              let go when it is the tool
//
// Threads: the messages come from the physics thread, the camera's, "Keys"
// and the inventory's; every handler is bound to "ProcessingWorker" and runs
// there, one at a time, so the tool's turns and moves go out in the order
// they were computed, a let-go takes the tool out once, and the fields need
// no lock. The getters read them: call them on "ProcessingWorker", or after
// waiting for it.
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"

namespace grelk {

class HoldWeaponComponent : public framework::component::AI {
 public:
  using Vector = framework::Vector4d;

  // How far in front of the player a tool let go of lands.
  static constexpr double kLetGoDistance = 3.0;

  HoldWeaponComponent(const std::shared_ptr<framework::Entity>& owner, const Vector& lookRotation);
  void init() override;

  // Where the tool is held, from the eye E, the view V and the player's
  // direction D: 0.01 below the eye, V x (V.y x 0.01 + 0.02) ahead and
  // 0.015 to the side away from D x up.
  static Vector computeHoldPosition(const Vector& eye, const Vector& view, const Vector& playerDirection);
  // The player's position plus its unit direction x 3.
  static Vector letGoPoint(const framework::Entity& player);

  std::shared_ptr<framework::Entity> getWeapon() const;
  Vector getHoldPosition() const;
  Vector getLookRotation() const;
  Vector getEyePosition() const;
  Vector getViewDirection() const;

  void handleVector141(const framework::messages::LookAnglesMessage& message);
  void handleCameraData(const framework::messages::CameraDataMessage& message);
  void handleObjectAction58(const framework::messages::ToolActionMessage& message);
  void handleObjectAction59(const framework::messages::ToolSecondActionMessage& message);
  void handleObjectActionEntity60(const framework::messages::ToolActionOnEntityMessage& message);
  void handleDeactivateAllTools(const framework::messages::DeactivateAllToolsMessage& message);
  void handleObjectActionEntityVector33(const framework::messages::HoldWeaponMessage& message);
  void handleVector76(const framework::messages::ThrowHeldMessage& message);
  void handleObjectId1(const framework::messages::ReleaseObjectIdMessage& message);
  void handleObjectAction12(const framework::messages::DropHeldMessage& message);

 private:
  void sendOrientationToWeapon();
  // The tool, taken out of the hand; empty when none was held.
  std::shared_ptr<framework::Entity> takeWeapon();
  // Sends 63 with the let-go point to the tool (and the player, on a throw).
  void letGo(const std::shared_ptr<framework::Entity>& weapon, bool tellPlayer);

  Vector m_HoldPosition;
  Vector m_ViewDirection{0.0, 0.0, 1.0, 0.0};
  Vector m_LookRotation;
  Vector m_EyePosition;
  std::weak_ptr<framework::Entity> m_Weapon;
};

}  // namespace grelk
