#pragma once
// Requests to an entity's physics body: orientation, turning, ray tests,
// mass, and the body's own standing report. World messages.
#include <cstdint>
#include <memory>

#include "framework/math/GrelkVector.h"
#include "framework/math/GrelkQuaternion.h"
#include "framework/messages/Message.h"

namespace framework::component {
class PhysicsComponent;
}

namespace framework::messages {

// 101: set the body's orientation (world loading, after the entity's stored
// orientation was set).
class SetQuaternionMessage : public Message<101, kWorldMessage> {
 public:
  SetQuaternionMessage() = default;
  explicit SetQuaternionMessage(const math::GrelkQuaternion& q) : m_Quaternion(q) {}

  math::GrelkQuaternion getQuaternion() const { return m_Quaternion; }

 private:
  math::GrelkQuaternion m_Quaternion;
};

// 102: turn the body by these angles in radians about x, y and z.
class AddRotateMessage : public Message<102, kWorldMessage> {
 public:
  AddRotateMessage() = default;
  AddRotateMessage(double x, double y, double z) : m_X(x), m_Y(y), m_Z(z) {}

  double getX() const { return m_X; }
  double getY() const { return m_Y; }
  double getZ() const { return m_Z; }

 private:
  double m_X = 0.0;
  double m_Y = 0.0;
  double m_Z = 0.0;
};

// 103: turn the player's view: horizontal turn, then vertical turn (radians).
class AddRotatePlayerMessage : public Message<103, kWorldMessage> {
 public:
  AddRotatePlayerMessage() = default;
  AddRotatePlayerMessage(double horizontal, double vertical) : m_Horizontal(horizontal), m_Vertical(vertical) {}

  double getHorizontal() const { return m_Horizontal; }
  double getVertical() const { return m_Vertical; }

 private:
  double m_Horizontal = 0.0;
  double m_Vertical = 0.0;
};

// 104: turn towards a point. Fields: flag, then target; the constructor takes
// them the other way round. One sender (the robot's head) changes the flags
// word to 0x20 before sending, which is why setFlags exists.
class RotateToMessage : public Message<104, kWorldMessage> {
 public:
  RotateToMessage() = default;
  RotateToMessage(const Vector4d& target, bool flag) : m_Flag(flag), m_Target(target) {}

  bool getFlag() const { return m_Flag; }
  Vector4d getTarget() const { return m_Target; }
  void setFlags(std::uint32_t flags) { m_Flags = flags; }

 private:
  bool m_Flag = false;
  Vector4d m_Target;
};

// 116: ask a body for a ray test from a position over a length; the kind
// comes back unchanged in the result.
class DoRaycastMessage : public Message<116, kWorldMessage> {
 public:
  DoRaycastMessage() = default;
  DoRaycastMessage(const Vector4d& position, double length, std::int32_t kind)
      : m_Position(position), m_Length(length), m_Kind(kind) {}

  Vector4d getPosition() const { return m_Position; }
  double getLength() const { return m_Length; }
  std::int32_t getKind() const { return m_Kind; }

 private:
  Vector4d m_Position;
  double m_Length = 0.0;
  std::int32_t m_Kind = 0;
};

// 132: the body's report whether it stands on something.
class StandingMessage : public Message<132, kWorldMessage> {
 public:
  StandingMessage() = default;
  explicit StandingMessage(bool standing) : m_Standing(standing) {}

  bool isStanding() const { return m_Standing; }

 private:
  bool m_Standing = false;
};

// 134: the receiving entity's mass is now this value.
class MassMessage : public Message<134, kWorldMessage> {
 public:
  MassMessage() = default;
  explicit MassMessage(double mass) : m_Mass(mass) {}

  double getMass() const { return m_Mass; }

 private:
  double m_Mass = 0.0;
};

// 135: the body passes a new mass on to the physics container, with itself.
class MassMessagePhysics : public Message<135, kWorldMessage> {
 public:
  MassMessagePhysics() = default;
  MassMessagePhysics(double mass, const std::shared_ptr<component::PhysicsComponent>& body)
      : m_Mass(mass), m_Body(body) {}

  double getMass() const { return m_Mass; }
  std::shared_ptr<component::PhysicsComponent> getBody() const { return m_Body; }

 private:
  double m_Mass = 0.0;
  std::shared_ptr<component::PhysicsComponent> m_Body;
};

}  // namespace framework::messages
