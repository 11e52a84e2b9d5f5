#pragma once
// The player's movement: one input value per key (PlayerMoveMessage_base,
// ids 106 to 112) and the move that the flying drive hands to the physics
// body every frame (MoveMessage_base: 44 flying, 113 walking).
#include <cstdint>

#include "framework/messages/Message.h"

namespace framework::messages {

// The value of one movement input (106 forward ... 112 speed factor).
template <std::uint16_t N>
class PlayerMoveMessage_base : public Message<N, kWorldMessage> {
 public:
  PlayerMoveMessage_base() = default;
  explicit PlayerMoveMessage_base(double value) : m_Value(value) {}

  double getValue() const { return m_Value; }

 private:
  double m_Value = 0.0;
};

// The seven movement inputs, in this order.
struct MoveInput {
  double forward = 0.0;
  double backward = 0.0;
  double left = 0.0;
  double right = 0.0;
  double up = 0.0;
  double down = 0.0;
  double speed = 0.0;  // the speed factor input
};

// Fields in order: three doubles (the walking target speed, the speed, the
// frame's time step in seconds; the physics body reads them as its walk
// factor, fly speed and fly acceleration), the seven inputs, then whether the
// player stands and whether it flies.
template <std::uint16_t N>
class MoveMessage_base : public Message<N, kWorldMessage> {
 public:
  MoveMessage_base() = default;
  MoveMessage_base(double targetSpeed, double speed, double timeStep, const MoveInput& input, bool standing,
                   bool flying)
      : m_TargetSpeed(targetSpeed),
        m_Speed(speed),
        m_TimeStep(timeStep),
        m_Input(input),
        m_Standing(standing),
        m_Flying(flying) {}

  double getTargetSpeed() const { return m_TargetSpeed; }
  double getSpeed() const { return m_Speed; }
  double getTimeStep() const { return m_TimeStep; }
  const MoveInput& getInput() const { return m_Input; }
  bool isStanding() const { return m_Standing; }
  bool isFlying() const { return m_Flying; }

 private:
  double m_TargetSpeed = 0.0;
  double m_Speed = 0.0;
  double m_TimeStep = 0.0;
  MoveInput m_Input;
  bool m_Standing = false;
  bool m_Flying = false;
};

}  // namespace framework::messages
