#pragma once
// What each key does in play, for the window event receiver. The bindings
// are fixed; nothing reads them from a setting.
//
//   press:   the movement keys send their input to the player's own
//            dispatcher (106 to 112; backward 0.8, left Shift the speed
//            factor 0.25); nothing else acts on a press.
//   release: a movement key stops its movement (its input 0.0, then the
//            friction 99 with factor 5.0); left Shift sets the speed factor
//            back to 1.0; the digits select a tool slot through the worker
//            "Keys"; E, F, Q and F5 go to the player; Tab, C and I toggle
//            menus through the Processing; Escape flips mouse look and opens
//            or leaves the menus; M, F1, F2, F11 and F12 flip display
//            switches (Control+F1: the physics debug drawing).
//
// Both calls run on the thread that pumps the window's events, like the
// receiver that makes them. Keys that need a player do nothing without one.
#include <functional>
#include <memory>

#include "framework/input/KeyBindings.h"

namespace grelk {

class DisplaySwitches;
class EventReceiverClass;

class EventReceiverKeyBindings : public framework::input::KeyBindings {
 public:
  struct Links {
    // Mouse look, the Control keys' state, the worker "Keys" and the road
    // to the Processing; held weakly, as the receiver holds the bindings.
    std::weak_ptr<EventReceiverClass> receiver;
    std::shared_ptr<DisplaySwitches> display;
    // Whether a game has been started or loaded (Escape resumes only then).
    std::function<bool()> isGameRunning;
  };

  explicit EventReceiverKeyBindings(Links links);

  // True for every key.
  bool handleKeyDown(const irr::SEvent::SKeyInput& key) override;
  // True for every key that has a release binding, whether or not it sent
  // anything; false for any other key.
  bool handleKeyUp(const irr::SEvent::SKeyInput& key) override;
  // Only the movement keys act while held; they stop as on a release.
  void cancelKey(const irr::SEvent::SKeyInput& key) override;

 private:
  void escape(EventReceiverClass& receiver);

  Links m_Links;
};

}  // namespace grelk
