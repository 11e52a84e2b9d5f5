/*
 * Passes the engine's input events to the widgets, then to the game as messages, to the key
 * bindings and to the player. A key's route is chosen when it goes down and kept until it comes
 * up, so both ends reach the same receivers. Mouse look measures the cursor against m_Centre,
 * which updateMouseLook must have set first and renews each time it runs. Button messages go
 * through the keys worker, while turns and wheel steps are sent to the player directly. Losing the
 * focus releases everything still held.
 */
#include "game/input/EventReceiver.h"

#include <CEGUI/RendererModules/Irrlicht/Renderer.h>

#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/PostedSend.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/input/KeyBindings.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "game/graphics/Graphics.h"

namespace grelk {

using namespace irr;
namespace msg = framework::messages;

namespace {

// Wheel steps that select the next or previous tool; larger values are
// taken for a glitch of the device and ignored.
constexpr double kWheelMinimum = 0.1;
// Both limits are exclusive: a step of 1.0 counts, one of 2.0 does not.
constexpr double kWheelMaximum = 2.0;

// Pixels as the cursor takes them; a product beyond the screen's reach (a
// long frame, a wild offset) stops at the ends of the range.
s32 toPixels(double value) {
  // Only NaN differs from itself. It would pass both range checks below, and converting it to an
  // integer is undefined.
  if (!(value == value)) return 0;
  if (value >= 1.0e6) return 1000000;
  if (value <= -1.0e6) return -1000000;
  // The cast drops the fraction towards zero: 0.9 gives 0 and -1.7 gives -1.
  return static_cast<s32>(value);
}

}  // namespace

EventReceiverClass::EventReceiverClass() : m_KeysWorker(std::make_shared<framework::Worker>(framework::ThreadRole::Keys)) {
  Gamestate& state = Gamestate::get();
  // Listed before it starts, so that the exit sequence joins it whatever
  // happens to this receiver.
  state.addWorkerToStop(m_KeysWorker);
  m_KeysWorker->start();
}

EventReceiverClass::~EventReceiverClass() = default;

// ---------------------------------------------------------------- wiring

void EventReceiverClass::setGuiRenderer(CEGUI::IrrlichtRenderer* renderer) {
  if (!renderer) {
    m_WidgetInput = nullptr;
    return;
  }
  // The lambda holds a plain pointer, so the renderer must outlive it or be taken out first with a
  // null call.
  m_WidgetInput = [renderer](const SEvent& event) { renderer->injectEvent(event); };
}

void EventReceiverClass::setWidgetInput(WidgetInput input) { m_WidgetInput = std::move(input); }

void EventReceiverClass::setKeyBindings(std::shared_ptr<framework::input::KeyBindings> bindings) {
  m_Bindings = std::move(bindings);
}

void EventReceiverClass::setLinks(std::weak_ptr<framework::Processing> processing, std::weak_ptr<Graphics> graphics) {
  m_Processing = std::move(processing);
  m_Graphics = std::move(graphics);
  // From here on the given links count even after they expire; there is no falling back to the
  // Gamestate's objects.
  m_Linked = true;
}

std::shared_ptr<Graphics> EventReceiverClass::graphics() const {
  return m_Linked ? m_Graphics.lock() : Gamestate::get().getGraphics();
}

void EventReceiverClass::stopWorker() {
  if (!m_KeysWorker) return;
  m_KeysWorker->stop();
  // Without the worker a second call does nothing and postToKeys drops its messages.
  m_KeysWorker.reset();
}

bool EventReceiverClass::isWindowReady() const {
  const std::shared_ptr<Graphics> window = graphics();
  // No Graphics counts as not ready, so OnEvent then releases the held keys too.
  return window && window->isWindowActive();
}

void EventReceiverClass::postLeftMouse(bool down) {
  const std::shared_ptr<Graphics> window = graphics();
  if (!window) return;
  if (down) window->postLeftMouseDown();
  else window->postLeftMouseUp();
}

void EventReceiverClass::sendToGame(const msg::Message_base& message) const {
  const std::shared_ptr<framework::Processing> processing =
      m_Linked ? m_Processing.lock() : Gamestate::get().getProcessing();
  if (processing) processing->send(message);
}

// Sends to the player on the keys worker, so the thread that delivers the event does not wait for
// the tool's work.
template <class M>
void EventReceiverClass::postToKeys(const std::shared_ptr<framework::Entity>& player, const M& message) {
  if (m_KeysWorker) framework::postSend(*m_KeysWorker, player, message);
}

// ---------------------------------------------------------------- events

bool EventReceiverClass::OnEvent(const SEvent& event) {
  // While the World stops, nothing may reach the game any more.
  if (Gamestate::get().isPaused()) return false;
  if (!isWindowReady()) {
    // The window lost the focus before its frame noticed.
    releaseHeldKeys();
    return false;
  }
  // The menus see every event first; what they do with it does not change
  // what the game does below.
  if (m_WidgetInput) m_WidgetInput(event);
  switch (event.EventType) {
    case EET_MOUSE_INPUT_EVENT:
      handleMouse(event);
      break;
    case EET_KEY_INPUT_EVENT:
      handleKey(event);
      break;
    default:
      break;
  }
  // False tells the engine that the event was not used up here.
  return false;
}

void EventReceiverClass::handleKey(const SEvent& event) {
  const SEvent::SKeyInput& key = event.KeyInput;
  const int code = static_cast<int>(key.Key);
  // Codes outside the table (none of the engine's named keys) are ignored.
  if (code < 0 || code >= kKeyCount) return;
  const bool down = key.PressedDown;
  const bool wasDown = m_KeyTable[static_cast<std::size_t>(code)];
  m_KeyTable[static_cast<std::size_t>(code)] = down;
  // The system's auto-repeat of a held key changes nothing.
  if (wasDown == down) return;
  KeyRoute& route = m_KeyRoutes[static_cast<std::size_t>(code)];
  // Chosen at the press only. If a text box takes the keyboard while a key is down, the release
  // still goes wherever the press went, and no receiver is left with a stuck key.
  if (down) route = routeFor(code);
  const KeyRoute went = route;
  // Cleared only after the copy above, which the release still needs.
  if (!down) route = KeyRoute{};
  if (went.toBus) sendToGame(msg::KeyMessage(down, code, key.Shift, key.Control, false));
  if (!m_Bindings || !went.toBindings) return;
  if (down) m_Bindings->handleKeyDown(key);
  else m_Bindings->handleKeyUp(key);
}

EventReceiverClass::KeyRoute EventReceiverClass::routeFor(int code) const {
  // Without a query the game holds the keyboard.
  const KeyboardHolder holder = m_KeyboardQuery ? m_KeyboardQuery() : KeyboardHolder::Game;
  // Escape is the way out of every menu and box.
  const bool escape = code == KEY_ESCAPE;
  // With a text box only Escape keeps a way through, and just one of the two. With a menu every
  // key keeps one and Escape has both. In the game every key has both.
  switch (holder) {
    case KeyboardHolder::TextBox:
      return KeyRoute{false, escape};
    case KeyboardHolder::Menu:
      return KeyRoute{true, escape};
    case KeyboardHolder::Game:
      break;
  }
  return KeyRoute{true, true};
}

CursorPoint EventReceiverClass::cursorPosition(const SEvent& event) const {
  // The live position is preferred because m_Centre was read from the same cursor; the event's own
  // coordinates serve when there is none.
  if (const std::shared_ptr<WindowCursor>& cursor = getCursor()) return cursor->position();
  return {event.MouseInput.X, event.MouseInput.Y};
}

void EventReceiverClass::handleMouse(const SEvent& event) {
  const SEvent::SMouseInput& mouse = event.MouseInput;
  const bool left = (mouse.ButtonStates & EMBSM_LEFT) != 0;
  const bool right = (mouse.ButtonStates & EMBSM_RIGHT) != 0;
  const bool middle = (mouse.ButtonStates & EMBSM_MIDDLE) != 0;
  // The movement is the last position minus the present one, so going from x 400 to 410 is sent as
  // -10.
  sendToGame(msg::MouseMessage(mouse.X, mouse.Y, m_LastPosition.x - mouse.X, m_LastPosition.y - mouse.Y,
                               static_cast<double>(mouse.Wheel), left, middle, right));

  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  // Handled before the mouse look checks, so the wheel changes tools with a free cursor too.
  handleWheel(event, player);
  if (!player || !m_MouseLook.load()) return;
  // Until the cursor has been centred once, m_Centre is no measured point, and the offset would
  // make the player jump round.
  if (!m_LookCentred.load()) return;

  const CursorPoint at = cursorPosition(event);
  const std::int32_t ox = at.x - m_Centre.x;
  const std::int32_t oy = at.y - m_Centre.y;
  // While the right button is held the offset goes into the drag message below and the view stays
  // still.
  if ((ox != 0 || oy != 0) && !right) {
    player->sendMessage(msg::AddRotatePlayerMessage(ox * kTurnPerPixelX, oy * kTurnPerPixelY));
  }

  // A press sends one down message, further mouse events with the button still held send held
  // messages, and the release only clears the flag. If left goes down during a right drag and
  // stays down, the first event after right is let go counts as the press.
  if (!m_LeftHeld) {
    // A press while the right button drags is not a tool use.
    if (left && !right) {
      m_LeftHeld = true;
      postToKeys(player, msg::LeftButtonDownMessage(0, 0, 0));
    }
  } else if (!left) {
    m_LeftHeld = false;
  } else {
    postToKeys(player, msg::LeftButtonHeldMessage(0, 0, 0));
  }

  if (!m_RightHeld && right) {
    m_RightHeld = true;
    postToKeys(player, msg::RightButtonDownMessage(0, 0, 0));
  } else if (m_RightHeld && !right) {
    m_RightHeld = false;
  }
  // Sent in the same event as the press, after it, so a drag never arrives ahead of its button.
  if (right) postToKeys(player, msg::RightDragMessage(ox, 0, oy));
}

void EventReceiverClass::handleWheel(const SEvent& event, const std::shared_ptr<framework::Entity>& player) {
  if (!player) return;
  const double wheel = static_cast<double>(event.MouseInput.Wheel);
  // A positive step, such as 1.0, goes to the previous slot and -1.0 to the next.
  if (wheel > kWheelMinimum && wheel < kWheelMaximum) {
    player->sendMessage(msg::PreviousSlotMessage(0, 0, 0));
  }
  if (wheel < -kWheelMinimum && wheel > -kWheelMaximum) {
    player->sendMessage(msg::NextSlotMessage(0, 0, 0));
  }
}

void EventReceiverClass::releaseHeldKeys() {
  // In a pause nothing is sent and the tables stay as they are.
  if (Gamestate::get().isPaused()) return;
  m_LeftHeld = false;
  m_RightHeld = false;
  for (int code = 0; code < kKeyCount; ++code) {
    if (!m_KeyTable[static_cast<std::size_t>(code)]) continue;
    // Cleared before the modifiers are read below, so a Shift key being released does not report
    // itself as held. Keys with lower codes than Shift are released earlier and still report it.
    m_KeyTable[static_cast<std::size_t>(code)] = false;
    const KeyRoute went = m_KeyRoutes[static_cast<std::size_t>(code)];
    m_KeyRoutes[static_cast<std::size_t>(code)] = KeyRoute{};
    SEvent::SKeyInput key{};
    key.Key = static_cast<EKEY_CODE>(code);
    key.PressedDown = false;
    key.Shift = isShiftDown();
    key.Control = isControlDown();
    if (went.toBus) sendToGame(msg::KeyMessage(false, code, key.Shift, key.Control, false));
    // The bindings get cancelKey here instead of handleKeyUp, which tells a key cut off by the
    // lost focus from one let go by hand.
    if (m_Bindings && went.toBindings) m_Bindings->cancelKey(key);
  }
}

// ---------------------------------------------------------------- per frame

void EventReceiverClass::windowInactive() { releaseHeldKeys(); }

void EventReceiverClass::sendHeldKeys() {
  const bool shift = isShiftDown();
  const bool control = isControlDown();
  for (int key = 0; key < kKeyCount; ++key) {
    const std::size_t at = static_cast<std::size_t>(key);
    // The last argument is true for a key that stays down; handleKey sends false for the press
    // itself. Keys whose route leaves out the bus stay silent here as well.
    if (m_KeyTable[at] && m_KeyRoutes[at].toBus) sendToGame(msg::KeyMessage(true, key, shift, control, true));
  }
}

void EventReceiverClass::updateMouseLook() {
  const std::shared_ptr<WindowCursor>& cursor = getCursor();
  if (!cursor) return;
  CursorPoint at = cursor->position();
  if (m_MouseLook.load()) {
    cursor->moveToCentre();
    // Read back after the move, so that offsets start from where the cursor really is and a
    // resting mouse gives zero.
    at = cursor->position();
    m_Centre = at;
    // Set after m_Centre, since handleMouse takes the flag as leave to use it.
    m_LookCentred.store(true);
  }
  // Also kept up without mouse look, because every mouse message measures its movement from here.
  // Several events between two updates all count from the same point.
  m_LastPosition = at;
}

void EventReceiverClass::setCursor(std::shared_ptr<WindowCursor> cursor) {
  GraphicsInput::setCursor(std::move(cursor));
  // Done at once, so the stored positions do not stem from the cursor just replaced.
  updateMouseLook();
}

bool EventReceiverClass::isKeyDown(int key) const {
  // Codes outside the table count as not down, and the range is checked before the index is used.
  return key >= 0 && key < kKeyCount && m_KeyTable[static_cast<std::size_t>(key)];
}

bool EventReceiverClass::isShiftDown() const { return isKeyDown(kLeftShift) || isKeyDown(kRightShift); }

bool EventReceiverClass::isControlDown() const { return isKeyDown(kLeftControl) || isKeyDown(kRightControl); }

// ---------------------------------------------------------------- cursor

void EventReceiverClass::setCursorPosition(s32 x, s32 y) {
  if (const std::shared_ptr<WindowCursor>& cursor = getCursor()) cursor->moveTo(x, y);
}

void EventReceiverClass::moveCursorRelative(const framework::input::SetRelativeMouseCursorPositionMessage& offset) {
  // The offset acts as pixels per second: 400 in a frame of 1/32 second makes 12.5, cut to 12. An
  // offset that gives less than one pixel in a frame does not move the cursor.
  const double frameSeconds = getDeltaTime()->load();
  moveCursorBy(toPixels(static_cast<double>(offset.getX()) * frameSeconds),
               toPixels(static_cast<double>(offset.getY()) * frameSeconds));
}

// Posted to the Graphics, without setting m_LeftHeld or sending a tool message from here.
void EventReceiverClass::injectLeftMouseDown() { postLeftMouse(true); }

void EventReceiverClass::injectLeftMouseUp() { postLeftMouse(false); }

}  // namespace grelk
