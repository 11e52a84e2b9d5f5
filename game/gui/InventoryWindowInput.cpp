/*
 * Gathers controller reports into messages for the player entity. D-pad and stick handlers only
 * add to sums, which poll drains once per call, so several reports between two polls merge into
 * one step. Trigger and button handlers bypass the sums and send from the reporting thread. Two
 * locks are in play, one for the sums and one for the player slot; no method holds both, and
 * messages go out after they are released.
 */
#include "game/gui/InventoryWindowInput.h"

#include <cmath>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/gui/HudReader.h"
#include "game/gui/WindowTypes.h"

namespace grelk::gui {

namespace {

using framework::messages::FrictionMessage;
const framework::Vector4d kUp(0.0, 1.0, 0.0, 0.0);
// The body brakes hard once the stick is let go; while walking the walk
// message alone drives it.
constexpr double kBrakeFriction = 5.0;
// The comparison is strict: a reading of exactly 0.5 does not use the tool.
constexpr double kTriggerThreshold = 0.5;
// Applied per report, not per poll: three reports of 1.0 between two polls add up to a turn of
// 0.3.
constexpr double kTurnPerStick = 0.1;

}  // namespace

InventoryWindowInput::InventoryWindowInput(std::shared_ptr<framework::Processing> processing,
                                           std::shared_ptr<framework::Worker> worker,
                                           std::shared_ptr<HudReader> reader)
    : InputMapper(processing, std::move(worker)), m_Reader(std::move(reader)) {
  // The pointer is copied into the base, not moved, so it can still be tested here. Without it
  // nothing fills the player slot, and every handler that needs a player stays silent.
  if (!processing) return;
  keepConnection(processing->getDispatcher().connect<PlayerCreatedMessage>(
      [slot = m_PlayerSlot](const PlayerCreatedMessage& m) {
        // The lambda owns a share of the slot, so a message delivered while the mapper is being
        // destroyed still writes to live memory.
        std::lock_guard<std::mutex> lock(slot->lock);
        slot->player = m.getPlayer();
      }));
}

// Called here, not left to the base destructor: by then this class's members and overrides are
// gone.
InventoryWindowInput::~InventoryWindowInput() { detach(); }

// Returns a shared copy, so the entity stays alive for the caller even if another
// PlayerCreatedMessage replaces it right after the lock is released.
std::shared_ptr<framework::Entity> InventoryWindowInput::getPlayer() const {
  std::lock_guard<std::mutex> lock(m_PlayerSlot->lock);
  return m_PlayerSlot->player;
}

void InventoryWindowInput::poll() {
  double x, y, turnX, turnY, factor;
  bool wasMoving;
  const std::shared_ptr<framework::Entity> player = getPlayer();
  if (!player) return;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    x = m_MoveX;
    y = m_MoveY;
    turnX = m_TurnX;
    turnY = m_TurnY;
    factor = m_SpeedFactor;
    // The old flag must be read before the next line overwrites it: moving before and not moving
    // now is what triggers the single braking message.
    wasMoving = m_Moving;
    m_Moving = x != 0.0 || y != 0.0;
    // Zeroing under the same lock means a report lands either in this poll or in the next, never
    // in both and never lost. Movement goes on only while new reports arrive.
    m_MoveX = m_MoveY = m_TurnX = m_TurnY = 0.0;
    m_SpeedFactor = 1.0;
  }
  if (x != 0.0 || y != 0.0) {
    // Diagonal input is no faster than straight input.
    const double lengthSquared = x * x + y * y;
    // Only vectors longer than 1 are shortened: (1, 1) becomes about (0.71, 0.71), while a half
    // tilt of (0.3, 0.4) stays slow. This also caps sums of several reports, such as 2.0 from two
    // full tilts.
    if (lengthSquared > 1.0) {
      const double length = std::sqrt(lengthSquared);
      x /= length;
      y /= length;
    }
    const double speed = factor * (m_Reader ? m_Reader->maxSpeedOf(*player) : 0.0);
    // Sent even when the speed turns out to be 0, so the brake friction is lifted as soon as there
    // is movement input.
    player->sendMessage(FrictionMessage(0.0, kUp));
    if (speed * x != 0.0 || speed * y != 0.0) {
      framework::messages::MoveInput input;
      // The maximum speed is already multiplied in: with a factor of 1, a maximum of 4 and y at
      // 0.8, forward is 3.2. The separate speed field therefore stays at 1.
      input.forward = speed * y;
      input.left = speed * x;
      input.speed = 1.0;
      player->sendMessage(framework::messages::WalkMoveMessage(1.0, 1.0, 0.0, input, true, false));
    }
  } else if (wasMoving) {
    player->sendMessage(FrictionMessage(kBrakeFriction, kUp));
  }
  // Turning is handled apart from walking: it is neither capped nor scaled by the player's speed,
  // and the vertical sum changes sign on the way out.
  if (turnX != 0.0 || turnY != 0.0)
    player->sendMessage(framework::messages::AddRotatePlayerMessage(turnX, -turnY));
}

// Directions are tested one by one, so diagonals work and opposite ones cancel out. Up together
// with a fully raised stick sums to 2, which poll cuts back to 1.
void InventoryWindowInput::onDPad(const framework::input::GameControllerDPadMessage& message) {
  std::lock_guard<std::mutex> lock(m_Lock);
  if (message.isUp()) m_MoveY += 1.0;
  if (message.isDown()) m_MoveY -= 1.0;
  if (message.isRight()) m_MoveX += 1.0;
  if (message.isLeft()) m_MoveX -= 1.0;
}

void InventoryWindowInput::onThumbSticks(const framework::input::GameContollerThumbStickMessage& message) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_MoveX += message.getLeftX();
  m_MoveY += message.getLeftY();
  m_TurnX += kTurnPerStick * message.getRightX();
  m_TurnY += kTurnPerStick * message.getRightY();
}

void InventoryWindowInput::onTriggers(const framework::input::GameContollerTriggerMessage& message) {
  const std::shared_ptr<framework::Entity> player = getPlayer();
  // Every report above the threshold uses the tool again: holding repeats.
  if (player && message.getRight() > kTriggerThreshold)
    player->sendMessage(framework::messages::LeftButtonDownMessage(0, 0, 0));
}

// Buttons are independent: one report with several of them pressed sends several messages, in the
// order below.
void InventoryWindowInput::onButtonPressed(const framework::input::GameControllerButtonsPressedMessage& message) {
  const std::shared_ptr<framework::Entity> player = getPlayer();
  if (!player) return;
  const framework::input::GameControllerButtons& pressed = message.getButtons();
  if (pressed.leftShoulder) player->sendMessage(framework::messages::PreviousSlotMessage(0, 0, 0));
  if (pressed.rightShoulder) player->sendMessage(framework::messages::NextSlotMessage(0, 0, 0));
  if (pressed.x) player->sendMessage(framework::messages::UseItemMessage());
  if (pressed.b) player->sendMessage(framework::messages::ThrowHeldMessage(1.0, framework::Vector4d(1.0, 0.0, 0.0, 0.0)));
  if (pressed.a) player->sendMessage(framework::messages::MoveUpMessage(1.0));
  if (pressed.start) {
    // The menu request goes to the mapper's target, not to the player, and is dropped when there
    // is no target.
    if (const auto target = getTarget()) target->send(GuiMessage(GuiData::kShow, kStartMenu));
  }
}

}  // namespace grelk::gui
