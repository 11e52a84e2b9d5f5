#pragma once
// Raw keyboard and mouse reports of the window event receiver, the key
// actions it makes of them, the cursor commands of the menus and the game
// controller's six reports.
#include <cstdint>

#include "framework/messages/Message.h"
#include "framework/messages/families/ValueFamilies.h"

namespace framework::messages {

// 160: a key changed state (repeat false) or is still held (repeat true,
// once per frame).
class KeyMessage : public Message<160, kWorldMessage> {
 public:
  KeyMessage() = default;
  KeyMessage(bool pressed, std::int32_t key, bool shift, bool control, bool repeat)
      : m_Pressed(pressed), m_Key(key), m_Shift(shift), m_Control(control), m_Repeat(repeat) {}

  bool isPressed() const { return m_Pressed; }
  std::int32_t getKey() const { return m_Key; }  // the rendering engine's key code
  bool isShift() const { return m_Shift; }
  bool isControl() const { return m_Control; }
  bool isRepeat() const { return m_Repeat; }

 private:
  bool m_Pressed = false;
  std::int32_t m_Key = 0;
  bool m_Shift = false;
  bool m_Control = false;
  bool m_Repeat = false;
};

// 161: a mouse event: the cursor, the last position minus the cursor, the
// wheel and the three buttons.
class MouseMessage : public Message<161, kWorldMessage> {
 public:
  MouseMessage() = default;
  MouseMessage(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, double wheel, bool left,
               bool middle, bool right)
      : m_X(x), m_Y(y), m_Dx(dx), m_Dy(dy), m_Wheel(wheel), m_Left(left), m_Middle(middle), m_Right(right) {}

  std::int32_t getX() const { return m_X; }
  std::int32_t getY() const { return m_Y; }
  std::int32_t getDx() const { return m_Dx; }
  std::int32_t getDy() const { return m_Dy; }
  double getWheel() const { return m_Wheel; }
  bool isLeft() const { return m_Left; }
  bool isMiddle() const { return m_Middle; }
  bool isRight() const { return m_Right; }

 private:
  std::int32_t m_X = 0;
  std::int32_t m_Y = 0;
  std::int32_t m_Dx = 0;
  std::int32_t m_Dy = 0;
  double m_Wheel = 0.0;
  bool m_Left = false;
  bool m_Middle = false;
  bool m_Right = false;
};

// Key actions for the player. Their three values are zeros, except the
// right-button drag's, which carry the cursor offset.
using LeftButtonDownMessage = KeysMessage_base<163>;
using RightButtonDownMessage = KeysMessage_base<164>;
using ToggleThirdPersonMessage = KeysMessage_base<165>;
using RightDragMessage = KeysMessage_base<166>;
// One per mouse event while the left button stays down.
using LeftButtonHeldMessage = KeysMessage_base<167>;
// Step the tool selection (mouse wheel, controller shoulders).
using PreviousSlotMessage = KeysMessage_base<168>;
using NextSlotMessage = KeysMessage_base<169>;

}  // namespace framework::messages

namespace framework::input {

namespace detail {

// Four signed 32-bit values: a cursor position or offset in pixels, then two
// values that the senders set to 0.
template <std::uint16_t N>
class CursorMessage : public messages::Message<N, messages::kApplicationMessage> {
 public:
  CursorMessage() = default;
  CursorMessage(std::int32_t x, std::int32_t y, std::int32_t third = 0, std::int32_t fourth = 0)
      : m_X(x), m_Y(y), m_Third(third), m_Fourth(fourth) {}

  std::int32_t getX() const { return m_X; }
  std::int32_t getY() const { return m_Y; }
  std::int32_t getThird() const { return m_Third; }
  std::int32_t getFourth() const { return m_Fourth; }

 private:
  std::int32_t m_X = 0;
  std::int32_t m_Y = 0;
  std::int32_t m_Third = 0;
  std::int32_t m_Fourth = 0;
};

}  // namespace detail

// 223: put the cursor at this window position.
class SetMouseCursorPositionMessage : public detail::CursorMessage<223> {
 public:
  using detail::CursorMessage<223>::CursorMessage;
};

// 224: move the cursor by this offset.
class SetRelativeMouseCursorPositionMessage : public detail::CursorMessage<224> {
 public:
  using detail::CursorMessage<224>::CursorMessage;
};

// 227 and 228: a left mouse button press or release at the cursor.
class InjectLeftMouseClickDownMessage : public messages::Message<227, messages::kWorldMessage> {};
class InjectLeftMouseClickUpMessage : public messages::Message<228, messages::kWorldMessage> {};

// 240: the D-pad's current state (not edges).
class GameControllerDPadMessage : public messages::Message<240, messages::kWorldMessage> {
 public:
  GameControllerDPadMessage() = default;
  GameControllerDPadMessage(bool up, bool down, bool left, bool right)
      : m_Up(up), m_Down(down), m_Left(left), m_Right(right) {}

  bool isUp() const { return m_Up; }
  bool isDown() const { return m_Down; }
  bool isLeft() const { return m_Left; }
  bool isRight() const { return m_Right; }

 private:
  bool m_Up = false;
  bool m_Down = false;
  bool m_Left = false;
  bool m_Right = false;
};

// 241: both thumb sticks, shaped to -1..1, y growing upward.
class GameContollerThumbStickMessage : public messages::Message<241, messages::kWorldMessage> {
 public:
  GameContollerThumbStickMessage() = default;
  GameContollerThumbStickMessage(double leftX, double leftY, double rightX, double rightY)
      : m_LeftX(leftX), m_LeftY(leftY), m_RightX(rightX), m_RightY(rightY) {}

  double getLeftX() const { return m_LeftX; }
  double getLeftY() const { return m_LeftY; }
  double getRightX() const { return m_RightX; }
  double getRightY() const { return m_RightY; }

 private:
  double m_LeftX = 0.0;
  double m_LeftY = 0.0;
  double m_RightX = 0.0;
  double m_RightY = 0.0;
};

// 242: both triggers, shaped to 0..1.
class GameContollerTriggerMessage : public messages::Message<242, messages::kWorldMessage> {
 public:
  GameContollerTriggerMessage() = default;
  GameContollerTriggerMessage(double left, double right) : m_Left(left), m_Right(right) {}

  double getLeft() const { return m_Left; }
  double getRight() const { return m_Right; }

 private:
  double m_Left = 0.0;
  double m_Right = 0.0;
};

// The ten controller buttons, in this order.
struct GameControllerButtons {
  bool start = false;
  bool back = false;
  bool leftThumb = false;
  bool rightThumb = false;
  bool leftShoulder = false;
  bool rightShoulder = false;
  bool a = false;
  bool b = false;
  bool x = false;
  bool y = false;
};

// 243 held, 244 released, 245 pressed since the previous poll.
template <std::uint16_t N>
class GameControllerButtonMessage_base : public messages::Message<N, messages::kWorldMessage> {
 public:
  GameControllerButtonMessage_base() = default;
  explicit GameControllerButtonMessage_base(const GameControllerButtons& buttons) : m_Buttons(buttons) {}

  const GameControllerButtons& getButtons() const { return m_Buttons; }

 private:
  GameControllerButtons m_Buttons;
};

using GameControllerButtonsHeldMessage = GameControllerButtonMessage_base<243>;
using GameControllerButtonsReleasedMessage = GameControllerButtonMessage_base<244>;
using GameControllerButtonsPressedMessage = GameControllerButtonMessage_base<245>;

}  // namespace framework::input
