#pragma once
// Real keyboard and mouse events for the game's window, made by the X
// server itself through the XTest extension, so they reach the window the
// way a user's do (the server routes keys to the focused window and pointer
// events to the window under the pointer). A second window can take the
// focus away, as alt-tab does. Header-only: the end-to-end tests and the
// latency benchmark both use it, and the benchmark links no test library.
// Link X11 and Xtst.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>

namespace testsupport {

class XTestInput {
 public:
  XTestInput() : m_Display(XOpenDisplay(nullptr)) {
    int event = 0, error = 0, major = 0, minor = 0;
    m_HasXTest = m_Display && XTestQueryExtension(m_Display, &event, &error, &major, &minor);
  }
  ~XTestInput() {
    if (!m_Display) return;
    if (m_OtherWindow) XDestroyWindow(m_Display, m_OtherWindow);
    XCloseDisplay(m_Display);
  }
  XTestInput(const XTestInput&) = delete;
  XTestInput& operator=(const XTestInput&) = delete;

  Display* display() const { return m_Display; }
  // A display with the XTest extension: events can be made.
  bool ready() const { return m_HasXTest; }
  std::string problem() const {
    if (!m_Display) return "no X display (run under xvfb-run)";
    return m_HasXTest ? std::string() : "the X server has no XTest extension";
  }

  // Only a viewable window may take the focus; asking for it otherwise is a
  // protocol error that ends the process.
  bool isViewable(Window window) const {
    XWindowAttributes attributes{};
    return window && XGetWindowAttributes(m_Display, window, &attributes) && attributes.map_state == IsViewable;
  }

  bool focus(Window window) {
    if (!isViewable(window)) return false;
    // On top, so the pointer over it reaches it too.
    XRaiseWindow(m_Display, window);
    XSetInputFocus(m_Display, window, RevertToPointerRoot, CurrentTime);
    XSync(m_Display, False);
    return true;
  }

  Window focusedWindow() const {
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(m_Display, &focused, &revert);
    return focused;
  }

  // Puts the pointer on the window's centre.
  bool pointAtCentre(Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_Display, window, &attributes)) return false;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_Display, window, DefaultRootWindow(m_Display), attributes.width / 2,
                          attributes.height / 2, &x, &y, &child);
    XTestFakeMotionEvent(m_Display, DefaultScreen(m_Display), x, y, CurrentTime);
    XSync(m_Display, False);
    return true;
  }

  // Puts the pointer on a pixel of the window (from its top-left corner).
  bool pointAt(Window window, int x, int y) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_Display, window, &attributes)) return false;
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(m_Display, window, DefaultRootWindow(m_Display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(m_Display, DefaultScreen(m_Display), rootX, rootY, CurrentTime);
    XSync(m_Display, False);
    return true;
  }

  void key(KeySym symbol, bool down) {
    XTestFakeKeyEvent(m_Display, XKeysymToKeycode(m_Display, symbol), down ? True : False, CurrentTime);
    XSync(m_Display, False);
  }
  void tap(KeySym symbol) {
    key(symbol, true);
    key(symbol, false);
  }

  // The keycode that types the pair (lower case, upper case with Shift).
  // When no key gives it, a keycode that types nothing (or only a vendor's
  // special key) is given the pair, as a keyboard layout of that alphabet
  // does; 0 when none is left. Bind before the game opens its display, so
  // that it reads the keyboard with these keys already in it.
  KeyCode bindKey(KeySym lower, KeySym upper) {
    if (const KeyCode code = XKeysymToKeycode(m_Display, lower)) return code;
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(m_Display, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(m_Display, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    if (!map) return 0;
    KeyCode spare = 0, vendor = 0;
    for (int code = maxCode; code >= minCode && !spare; --code) {
      const KeySym* symbols = map + (code - minCode) * perCode;
      bool empty = true;
      for (int i = 0; i < perCode; ++i) empty = empty && symbols[i] == NoSymbol;
      if (empty) spare = static_cast<KeyCode>(code);
      else if (!vendor && (symbols[0] & 0xffff0000ul) == 0x10080000ul) vendor = static_cast<KeyCode>(code);
    }
    XFree(map);
    const KeyCode chosen = spare ? spare : vendor;
    if (!chosen) return 0;
    KeySym pair[2] = {lower, upper};
    XChangeKeyboardMapping(m_Display, chosen, 2, pair, 1);
    XSync(m_Display, False);
    return chosen;
  }

  // Types the key of a symbol, with Shift held for the upper case.
  void typeKey(KeyCode code, bool shift) {
    const KeyCode shiftCode = XKeysymToKeycode(m_Display, XK_Shift_L);
    if (shift) XTestFakeKeyEvent(m_Display, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(m_Display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_Display, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(m_Display, shiftCode, False, CurrentTime);
    XSync(m_Display, False);
  }

  // Moves the pointer by pixels from where it is.
  void moveBy(int dx, int dy) {
    XTestFakeRelativeMotionEvent(m_Display, dx, dy, CurrentTime);
    XSync(m_Display, False);
  }

  // Button 1 is the left one.
  void button(unsigned int number, bool down) {
    XTestFakeButtonEvent(m_Display, number, down ? True : False, CurrentTime);
    XSync(m_Display, False);
  }

  // A window of another program, shown and given the focus: the game's
  // window loses it, as with alt-tab.
  bool focusAnotherWindow() {
    if (!m_OtherWindow) {
      const Window root = DefaultRootWindow(m_Display);
      m_OtherWindow = XCreateSimpleWindow(m_Display, root, 0, 0, 64, 64, 0, 0, 0);
      XSelectInput(m_Display, m_OtherWindow, StructureNotifyMask);
      XMapWindow(m_Display, m_OtherWindow);
      // Mapping is asynchronous: the window may take the focus once the
      // server says it is shown.
      XEvent event{};
      do {
        XWindowEvent(m_Display, m_OtherWindow, StructureNotifyMask, &event);
      } while (event.type != MapNotify);
    }
    return focus(m_OtherWindow);
  }

  Window otherWindow() const { return m_OtherWindow; }

 private:
  Display* m_Display;
  bool m_HasXTest = false;
  Window m_OtherWindow = 0;
};

}  // namespace testsupport
