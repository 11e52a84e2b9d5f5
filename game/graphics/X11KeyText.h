#pragma once
// The characters the keyboard gives, read beside the engine. The engine's
// X11 device turns a key into a character with the Latin-1 table only, so a
// Cyrillic (or any other non-Latin) letter arrives with no character, or with
// the bytes of its UTF-8 form read as one number. Before the device pumps
// its events, peek() looks at the key presses waiting in the X queue (taking
// none) and reads what each gives under its own modifiers and layout group;
// the receiver in front of the game's then gives each key press of that pump
// its character, in order. A press that reached the queue during the pump
// and came with no character is looked up by its keycode at once, under the
// keyboard's current layout group.
//
// A key the engine does not know (every letter of a layout with no Latin
// group) arrives with the X keycode for its key code, which may be the code
// of an arrow, Delete or Backspace (the Cyrillic "с" of such a layout came
// as Backspace and erased the letter before it): a press that gives text is
// handed on with no key code of the engine's then, so it is text only.
//
// Render thread only.
#include <cstdint>
#include <deque>

#include "framework/rendering/IrrlichtInclude.h"

namespace grelk {

// The Unicode code point of an X keysym: Latin-1, the Cyrillic block and
// the keysyms that carry a code point themselves; 0 for every other keysym
// (function keys, arrows, keys that give no text).
std::uint32_t keysymToCodePoint(unsigned long keysym);

class X11KeyText {
 public:
  // The key presses now in the display's queue (the pump before emptied
  // it); nothing without the X library or a display.
  void peek(void* display);
  struct Press {
    std::uint32_t codePoint = 0;  // 0: the key gives no text
    unsigned keycode = 0;         // the X keycode
  };
  // The next seen press (a press of no text when none was seen).
  Press takeNext();
  // After the pump: whatever was not taken belongs to no later press.
  void clear() { m_Pending.clear(); }
  // A press that reached the queue during the pump was not seen: the code
  // point of the keycode now, under the layout group the keyboard is in
  // and Shift as the engine reported it (0 without a display).
  std::uint32_t lookUpNow(unsigned keycode, bool shift) const;

  // Used by the peek's callback.
  void seen(Press press);

 private:
  std::deque<Press> m_Pending;
  void* m_Display = nullptr;  // the last peek's
};

// Stands in front of the game's receiver: a key press gets the character
// the keyboard gave when the engine had none, or a wrong one.
class KeyTextReceiver : public irr::IEventReceiver {
 public:
  KeyTextReceiver(irr::IEventReceiver* next, X11KeyText& text) : m_Next(next), m_Text(text) {}
  bool OnEvent(const irr::SEvent& event) override;

 private:
  irr::IEventReceiver* m_Next;
  X11KeyText& m_Text;
};

}  // namespace grelk
