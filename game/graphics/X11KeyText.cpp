#include "game/graphics/X11KeyText.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace grelk {

namespace {

// The X library's calls, found in the process (the engine loaded it); none
// in a program without it.
using CheckIfEvent = int (*)(Display*, XEvent*, int (*)(Display*, XEvent*, XPointer), XPointer);
using LookupKeySym = int (*)(Display*, KeyCode, unsigned int, unsigned int*, KeySym*);

template <class F>
F findCall(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// The legacy Cyrillic keysyms 0x6c0..0x6ff in their keysym order, as code
// points (lower case first, then upper case).
constexpr std::uint16_t kCyrillicFrom6c0[64] = {
    0x044e, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433, 0x0445, 0x0438, 0x0439, 0x043a, 0x043b,
    0x043c, 0x043d, 0x043e, 0x043f, 0x044f, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432, 0x044c, 0x044b,
    0x0437, 0x0448, 0x044d, 0x0449, 0x0447, 0x044a, 0x042e, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424,
    0x0413, 0x0425, 0x0418, 0x0419, 0x041a, 0x041b, 0x041c, 0x041d, 0x041e, 0x041f, 0x042f, 0x0420, 0x0421,
    0x0422, 0x0423, 0x0416, 0x0412, 0x042c, 0x042b, 0x0417, 0x0428, 0x042d, 0x0429, 0x0427, 0x042a};

// The rest of the Cyrillic keysym block (0x6a1..0x6bf) that Russian,
// Ukrainian and Belarusian layouts give.
struct KeysymPoint {
  unsigned long keysym;
  std::uint32_t codePoint;
};
constexpr KeysymPoint kCyrillicOthers[] = {
    {0x6a3, 0x0451}, {0x6b3, 0x0401}, {0x6a4, 0x0454}, {0x6b4, 0x0404}, {0x6a6, 0x0456}, {0x6b6, 0x0406},
    {0x6a7, 0x0457}, {0x6b7, 0x0407}, {0x6ae, 0x045e}, {0x6be, 0x040e}, {0x6ad, 0x0491}, {0x6bd, 0x0490},
};

// The X library is locked while it runs this: no call into it here (a
// key lookup may have to ask the server for a changed keyboard map). The
// press's state is kept as its code point until the check has returned.
int recordKeyPress(Display*, XEvent* event, XPointer data) {
  if (event->type != KeyPress) return False;
  reinterpret_cast<X11KeyText*>(data)->seen({event->xkey.state, event->xkey.keycode});
  // Taken from the queue: none. The engine reads every event as before.
  return False;
}

}  // namespace

std::uint32_t keysymToCodePoint(unsigned long keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
    return static_cast<std::uint32_t>(keysym);
  }
  // Keysyms made from a code point carry it in their low bits.
  if ((keysym & 0xff000000ul) == 0x01000000ul) {
    const std::uint32_t point = static_cast<std::uint32_t>(keysym & 0x00fffffful);
    return point >= 0x20 && point <= 0x10ffff ? point : 0;
  }
  if (keysym >= 0x6c0 && keysym <= 0x6ff) return kCyrillicFrom6c0[keysym - 0x6c0];
  for (const KeysymPoint& other : kCyrillicOthers) {
    if (other.keysym == keysym) return other.codePoint;
  }
  return 0;
}

void X11KeyText::peek(void* display) {
  m_Display = display;
  if (!display) return;
  static const CheckIfEvent check = findCall<CheckIfEvent>("XCheckIfEvent");
  if (!check) return;
  XEvent unused;
  const std::size_t before = m_Pending.size();
  check(static_cast<Display*>(display), &unused, &recordKeyPress, reinterpret_cast<XPointer>(this));
  static const LookupKeySym lookup = findCall<LookupKeySym>("XkbLookupKeySym");
  for (std::size_t i = before; i < m_Pending.size(); ++i) {
    Press& press = m_Pending[i];
    KeySym keysym = NoSymbol;
    unsigned int consumed = 0;
    // Until here the code point holds the press's modifier state.
    if (lookup) lookup(static_cast<Display*>(display), static_cast<KeyCode>(press.keycode), press.codePoint, &consumed, &keysym);
    press.codePoint = keysymToCodePoint(keysym);
  }
}

std::uint32_t X11KeyText::lookUpNow(unsigned keycode, bool shift) const {
  if (!m_Display || keycode < 8 || keycode > 255) return 0;
  using GetState = int (*)(Display*, unsigned int, XkbStatePtr);
  static const GetState getState = findCall<GetState>("XkbGetState");
  static const LookupKeySym lookup = findCall<LookupKeySym>("XkbLookupKeySym");
  if (!getState || !lookup) return 0;
  XkbStateRec state{};
  if (getState(static_cast<Display*>(m_Display), XkbUseCoreKbd, &state) != Success) return 0;
  const unsigned int modifiers = (shift ? ShiftMask : 0u) | (static_cast<unsigned int>(state.group) << 13);
  KeySym keysym = NoSymbol;
  unsigned int consumed = 0;
  lookup(static_cast<Display*>(m_Display), static_cast<KeyCode>(keycode), modifiers, &consumed, &keysym);
  return keysymToCodePoint(keysym);
}

void X11KeyText::seen(Press press) { m_Pending.push_back(press); }

X11KeyText::Press X11KeyText::takeNext() {
  if (m_Pending.empty()) return {};
  const Press press = m_Pending.front();
  m_Pending.pop_front();
  return press;
}

bool KeyTextReceiver::OnEvent(const irr::SEvent& event) {
  if (!m_Next) return false;
  if (event.EventType != irr::EET_KEY_INPUT_EVENT || !event.KeyInput.PressedDown) return m_Next->OnEvent(event);
  X11KeyText::Press press = m_Text.takeNext();
  if (press.keycode == 0 && event.KeyInput.Char == 0) {
    // Not seen before the pump, and no character from the engine: a key it
    // does not know, whose code is its X keycode.
    const auto code = static_cast<unsigned>(event.KeyInput.Key);
    press = {m_Text.lookUpNow(code, event.KeyInput.Shift), code};
  }
  if (press.codePoint == 0) return m_Next->OnEvent(event);
  irr::SEvent withText = event;
  withText.KeyInput.Char = static_cast<wchar_t>(press.codePoint);
  // The engine's stand-in code for a key it does not know.
  if (press.keycode != 0 && static_cast<unsigned>(event.KeyInput.Key) == press.keycode) {
    withText.KeyInput.Key = irr::KEY_KEY_CODES_COUNT;
  }
  return m_Next->OnEvent(withText);
}

}  // namespace grelk
