#pragma once
// The window's event receiver: the only road from the keyboard and the mouse
// into the game. The rendering engine calls OnEvent for every window event
// on the render thread (the World thread); the receiver
//   - hands the event to the widget toolkit first (menus get clicks and typing),
//   - keeps the table of keys that are down and, on a change, sends the raw
//     KeyMessage (160) through the game's message service and calls the key
//     bindings,
//   - sends MouseMessage (161) for every mouse event, and turns the mouse into
//     the player's turning, tool and inventory messages (the player's own
//     dispatcher; tool and inventory actions through its worker "Keys").
// Once per frame Graphics calls sendHeldKeys (a KeyMessage with repeat true
// for each held key) and updateMouseLook (while mouse look is on, the cursor
// goes back to the window centre and its offset turns the player).
//
// While the World stops (the game state's paused flag), while there is no
// Graphics and while the window is not active, every event is dropped. A
// window that is not active lets go of every held key (releaseHeldKeys), so
// that a key released elsewhere after a focus loss does not stay down.
//
// Threads: the key table, the button flags, the centre and the last
// position belong to the render thread. The mouse-look flag is written by
// other threads (the menus, the World) and read afresh at each use.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/rendering/IrrlichtInclude.h"
#include "game/graphics/GraphicsEnvironment.h"

namespace CEGUI {
class IrrlichtRenderer;
}

namespace framework {
class Entity;
class Processing;
class Worker;
namespace input {
class KeyBindings;
class SetRelativeMouseCursorPositionMessage;
}  // namespace input
namespace messages {
class Message_base;
}
}  // namespace framework

namespace grelk {

class Graphics;

class EventReceiverClass : public GraphicsInput {
 public:
  static constexpr int kKeyCount = 255;
  static constexpr int kLeftShift = 160;
  static constexpr int kRightShift = 161;
  static constexpr int kLeftControl = 162;
  static constexpr int kRightControl = 163;
  // Radians of turn per pixel of cursor offset: horizontal, vertical.
  static constexpr double kTurnPerPixelX = 0.002;
  static constexpr double kTurnPerPixelY = 0.003;

  // Creates the game state when there is none, then creates and starts the
  // worker "Keys" and lists it among the workers joined at exit.
  EventReceiverClass();
  ~EventReceiverClass() override;
  EventReceiverClass(const EventReceiverClass&) = delete;
  EventReceiverClass& operator=(const EventReceiverClass&) = delete;

  // Always false, so that the engine passes the event on to its own GUI.
  bool OnEvent(const irr::SEvent& event) override;
  void sendHeldKeys() override;
  void updateMouseLook() override;
  // Lets go of every key and button: see releaseHeldKeys.
  void windowInactive() override;
  // Stores the cursor, then reads where it is (updateMouseLook).
  void setCursor(std::shared_ptr<WindowCursor> cursor) override;
  // Stops "Keys" (queued calls still run) and lets go of it; the game
  // state's list still joins it at exit. Nothing is posted afterwards.
  void stopWorker() override;

  // The menus' renderer, which gets every event first.
  void setGuiRenderer(CEGUI::IrrlichtRenderer* renderer);
  // Any receiver of events ahead of the game (the menus; tests).
  void setWidgetInput(WidgetInput input) override;
  // Who holds the keyboard (the menus); none: the game holds it always.
  void setKeyboardQuery(KeyboardQuery query) override { m_KeyboardQuery = std::move(query); }
  // What the keys do; none: keys only send their KeyMessage.
  void setKeyBindings(std::shared_ptr<framework::input::KeyBindings> bindings);
  std::shared_ptr<framework::input::KeyBindings> getKeyBindings() const { return m_Bindings; }
  // The message service and the Graphics this receiver works for, given by
  // whoever makes it before the window exists; held weakly. Without them
  // the game state's are looked up at each event.
  void setLinks(std::weak_ptr<framework::Processing> processing, std::weak_ptr<Graphics> graphics);

  // Switched on, the look turns nothing until the next frame has put the
  // cursor back at the centre: the cursor still stands where a menu button
  // was clicked, and its offset would swing the view (to the floor, for the
  // buttons below the middle).
  void setMouseLook(bool on) override {
    if (on && !m_MouseLook.exchange(true)) m_LookCentred.store(false);
    m_MouseLook.store(on);
  }
  bool isMouseLook() const { return m_MouseLook.load(); }
  bool isShiftDown() const;
  bool isControlDown() const;
  bool isKeyDown(int key) const;

  void setCursorPosition(irr::s32 x, irr::s32 y);
  // The offset (pixels per second) times the last frame time, truncated
  // toward zero.
  void moveCursorRelative(const framework::input::SetRelativeMouseCursorPositionMessage& offset);
  // A left-button press or release at the cursor, delivered by the device
  // on the render thread like a real click.
  void injectLeftMouseDown();
  void injectLeftMouseUp();

  std::shared_ptr<framework::Worker> getKeysWorker() const { return m_KeysWorker; }
  // Through the message service this receiver works for (the key bindings'
  // menu commands go this way too).
  void sendToGame(const framework::messages::Message_base& message) const;
  // A window without the focus hears no releases, so every key still held
  // is released as if the user had let go: its KeyMessage (up, repeat
  // false) and the binding's cancelKey, in key order; the mouse buttons are
  // let go as well. Nothing happens while the World stops.
  void releaseHeldKeys();

 protected:
  // Whether the window takes events now: Graphics exists and its window is
  // active. Tests stand in for the window here.
  virtual bool isWindowReady() const;
  // Hands the injected click to Graphics, which delivers it on its thread.
  virtual void postLeftMouse(bool down);

 private:
  void handleKey(const irr::SEvent& event);
  void handleMouse(const irr::SEvent& event);
  void handleWheel(const irr::SEvent& event, const std::shared_ptr<framework::Entity>& player);
  CursorPoint cursorPosition(const irr::SEvent& event) const;
  template <class M>
  void postToKeys(const std::shared_ptr<framework::Entity>& player, const M& message);
  std::shared_ptr<Graphics> graphics() const;

  // Where a key's press went decides where its release and its held
  // reports go, so a key pressed in play and let go in a menu still stops
  // the player, and a letter typed into a box never reaches the game.
  struct KeyRoute {
    bool toBus = false;
    bool toBindings = false;
  };
  KeyRoute routeFor(int code) const;

  std::array<bool, kKeyCount> m_KeyTable{};
  std::array<KeyRoute, kKeyCount> m_KeyRoutes{};
  KeyboardQuery m_KeyboardQuery;
  std::shared_ptr<framework::Worker> m_KeysWorker;
  WidgetInput m_WidgetInput;
  std::shared_ptr<framework::input::KeyBindings> m_Bindings;
  // Set once before the first event (render thread), read on it.
  bool m_Linked = false;
  std::weak_ptr<framework::Processing> m_Processing;
  std::weak_ptr<Graphics> m_Graphics;
  std::atomic<bool> m_MouseLook{false};
  std::atomic<bool> m_LookCentred{false};
  bool m_LeftHeld = false;
  bool m_RightHeld = false;
  CursorPoint m_Centre;
  CursorPoint m_LastPosition;
};

}  // namespace grelk
