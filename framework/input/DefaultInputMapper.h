#pragma once
// Makes a menu window usable with a game controller: the left stick moves
// the mouse cursor (224, an offset per stick report, so a held stick moves
// it every frame) and the A button presses and releases the left mouse
// button (227, 228). It only sends the requests; the window event receiver
// moves the cursor and injects the clicks.
#include "framework/input/InputMapper.h"

namespace framework::input {

class DefaultInputMapper : public InputMapper {
 public:
  using InputMapper::InputMapper;
  ~DefaultInputMapper() override { detach(); }

  void update() override {}
  void onThumbSticks(const GameContollerThumbStickMessage& message) override;
  void onButtonPressed(const GameControllerButtonsPressedMessage& message) override;
  void onButtonReleased(const GameControllerButtonsReleasedMessage& message) override;
};

}  // namespace framework::input
