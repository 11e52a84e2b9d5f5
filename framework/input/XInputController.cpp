/*
 * Reads every pad slot on each poll and sends its state to the Processing as six messages:
 * directional pad, sticks, triggers, and buttons held, pressed and released. Presses and releases
 * come from comparing the current buttons with those remembered per slot from the last poll. A
 * slot that stops answering has its held buttons released once. The messages are built without the
 * slot number, so receivers are not told which pad sent them.
 */
#include "framework/input/XInputController.h"

#include <utility>

#include "framework/Processing.h"
#include "framework/input/StickShaping.h"
#include "framework/platform/EvdevPadReader.h"

namespace framework::input {

namespace {

// Marks each button whose state is wantA in a and wantB in b. With a as now and b as before,
// (true, false) finds fresh presses and (false, true) finds releases.
GameControllerButtons combine(const GameControllerButtons& a, const GameControllerButtons& b, bool wantA,
                              bool wantB) {
  auto pick = [wantA, wantB](bool inA, bool inB) { return inA == wantA && inB == wantB; };
  GameControllerButtons result;
  result.start = pick(a.start, b.start);
  result.back = pick(a.back, b.back);
  result.leftThumb = pick(a.leftThumb, b.leftThumb);
  result.rightThumb = pick(a.rightThumb, b.rightThumb);
  result.leftShoulder = pick(a.leftShoulder, b.leftShoulder);
  result.rightShoulder = pick(a.rightShoulder, b.rightShoulder);
  result.a = pick(a.a, b.a);
  result.b = pick(a.b, b.b);
  result.x = pick(a.x, b.x);
  result.y = pick(a.y, b.y);
  return result;
}

// Lets a lost pad that held nothing go without a release message.
bool anyDown(const GameControllerButtons& buttons) {
  return buttons.start || buttons.back || buttons.leftThumb || buttons.rightThumb || buttons.leftShoulder ||
         buttons.rightShoulder || buttons.a || buttons.b || buttons.x || buttons.y;
}

}  // namespace

// Turns each masked bit into a bool. The directional pad's bits are left out, as they travel in a
// message of their own.
GameControllerButtons buttonsOf(std::uint16_t word) {
  using namespace platform;
  GameControllerButtons buttons;
  buttons.start = word & kPadStart;
  buttons.back = word & kPadBack;
  buttons.leftThumb = word & kPadLeftThumb;
  buttons.rightThumb = word & kPadRightThumb;
  buttons.leftShoulder = word & kPadLeftShoulder;
  buttons.rightShoulder = word & kPadRightShoulder;
  buttons.a = word & kPadA;
  buttons.b = word & kPadB;
  buttons.x = word & kPadX;
  buttons.y = word & kPadY;
  return buttons;
}

XInputController::XInputController(const std::shared_ptr<Processing>& target,
                                   std::shared_ptr<platform::PadReader> pads)
    : m_Target(target), m_Pads(std::move(pads)) {}

std::shared_ptr<GameController> XInputController::createShared(const std::shared_ptr<Processing>& target) {
  return std::make_shared<XInputController>(target, std::make_shared<platform::EvdevPadReader>());
}

void XInputController::poll() {
  // Held weakly: the Processing holds the controller, not the other way.
  const std::shared_ptr<Processing> target = m_Target.lock();
  // The locked pointer keeps the Processing alive until the poll ends; once it is gone, polling
  // does nothing.
  if (!target || !m_Pads) return;
  m_Pads->refresh();
  for (int pad = 0; pad < platform::kMaxPads; ++pad) {
    platform::PadState state;
    const bool connected = m_Pads->readPad(pad, state);
    if (connected) {
      sendPadMessages(*target, pad, state);
    } else if (m_Connected[static_cast<std::size_t>(pad)]) {
      // Reached only on the first poll after the loss, because m_Connected still holds the
      // previous poll's answer until it is updated below.
      sendReleaseOfLostPad(*target, pad);
    }
    m_Connected[static_cast<std::size_t>(pad)] = connected;
  }
}

void XInputController::sendPadMessages(Processing& target, int pad, const platform::PadState& state) {
  using namespace platform;
  // A trigger is shaped as a stick whose second axis is 0. A full 255 gives 250 / 245, about 1.02,
  // which the length limit brings back to 1.
  const double leftTrigger =
      applyStickDeadZone(state.leftTrigger, 0.0, kTriggerDeadZone, kTriggerMaximum).first;
  const double rightTrigger =
      applyStickDeadZone(state.rightTrigger, 0.0, kTriggerDeadZone, kTriggerMaximum).first;
  const auto [leftX, leftY] = applyStickDeadZone(state.thumbLX, state.thumbLY, kStickDeadZone, kStickMaximum);
  const auto [rightX, rightY] = applyStickDeadZone(state.thumbRX, state.thumbRY, kStickDeadZone, kStickMaximum);

  const GameControllerButtons now = buttonsOf(state.buttons);
  GameControllerButtons& previous = m_Previous[static_cast<std::size_t>(pad)];
  const GameControllerButtons pressed = combine(now, previous, true, false);
  const GameControllerButtons released = combine(now, previous, false, true);
  // Replaced only after both comparisons, which need the old state. A button held over three polls
  // is thus in pressed once and in held three times.
  previous = now;

  target.send(GameControllerDPadMessage(state.buttons & kPadDPadUp, state.buttons & kPadDPadDown,
                                        state.buttons & kPadDPadLeft, state.buttons & kPadDPadRight));
  target.send(GameContollerThumbStickMessage(leftX, leftY, rightX, rightY));
  target.send(GameContollerTriggerMessage(leftTrigger, rightTrigger));
  target.send(GameControllerButtonsHeldMessage(now));
  target.send(GameControllerButtonsPressedMessage(pressed));
  target.send(GameControllerButtonsReleasedMessage(released));
}

void XInputController::sendReleaseOfLostPad(Processing& target, int pad) {
  // A pad pulled out with a button down would leave that button down for
  // its receivers (a menu's left click, say): release what it held.
  GameControllerButtons& previous = m_Previous[static_cast<std::size_t>(pad)];
  if (anyDown(previous)) target.send(GameControllerButtonsReleasedMessage(previous));
  // Forgetting the old buttons keeps a second release from being sent, and a button already down
  // when the pad returns counts as a new press.
  previous = GameControllerButtons{};
}

// Only registers the factory; a controller and its pad reader are made when createShared is
// called.
void useSystemGamePads() { setGameControllerFactory(&XInputController::createShared); }

}  // namespace framework::input
