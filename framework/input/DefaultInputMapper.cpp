#include "framework/input/DefaultInputMapper.h"

#include <cstdint>

#include "framework/Processing.h"

namespace framework::input {

namespace {
// Cursor pixels per frame at full deflection.
constexpr double kCursorSpeed = 1000.0;
}  // namespace

void DefaultInputMapper::onThumbSticks(const GameContollerThumbStickMessage& message) {
  const double x = message.getLeftX();
  const double y = message.getLeftY();
  // Tested before scaling: a tiny deflection still sends (an offset of 0).
  if (x == 0.0 && y == 0.0) return;
  // The stick's y grows upward, the cursor's downward.
  const auto dx = static_cast<std::int32_t>(x * kCursorSpeed);
  const auto dy = static_cast<std::int32_t>(y * -kCursorSpeed);
  getTarget()->send(SetRelativeMouseCursorPositionMessage(dx, dy, 0, 0));
}

void DefaultInputMapper::onButtonPressed(const GameControllerButtonsPressedMessage& message) {
  if (message.getButtons().a) getTarget()->send(InjectLeftMouseClickDownMessage());
}

void DefaultInputMapper::onButtonReleased(const GameControllerButtonsReleasedMessage& message) {
  if (message.getButtons().a) getTarget()->send(InjectLeftMouseClickUpMessage());
}

}  // namespace framework::input
