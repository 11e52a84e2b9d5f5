/*
 * Adds a least size to the window's X11 hints by reading them, changing them and writing them
 * back. The X calls are looked up by name at run time, so this code needs no link to the library.
 */
#include "game/graphics/WindowMinimumSize.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

namespace grelk {

namespace WindowMinimumSize_cpp {

// The X library's calls, found in the process (the engine loaded it).
using GetHints = Status (*)(Display*, Window, XSizeHints*, long*);
using SetHints = void (*)(Display*, Window, XSizeHints*);
using Flush = int (*)(Display*);

template <class F>
F findCall(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace WindowMinimumSize_cpp

bool setMinimumWindowSize(irr::IrrlichtDevice* device) {
  using namespace WindowMinimumSize_cpp;
  irr::video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
  // The exposed data is a union, and its X11 fields hold a display and window only for the OpenGL
  // driver.
  if (!driver || driver->getDriverType() != irr::video::EDT_OPENGL) return false;
  const irr::video::SExposedVideoData& exposed = driver->getExposedVideoData();
  auto* display = static_cast<Display*>(exposed.OpenGLLinux.X11Display);
  const auto window = static_cast<Window>(exposed.OpenGLLinux.X11Window);
  static const auto getHints = findCall<GetHints>("XGetWMNormalHints");
  static const auto setHints = findCall<SetHints>("XSetWMNormalHints");
  static const auto flush = findCall<Flush>("XFlush");
  if (!display || !window || !getHints || !setHints || !flush) return false;
  XSizeHints hints{};
  long supplied = 0;
  // The engine's own hints (its resizable window's) stay; a window without
  // any starts from none.
  if (!getHints(display, window, &hints, &supplied)) hints = XSizeHints{};
  // The window manager ignores the minimum fields without this flag; adding it keeps the other
  // flags.
  hints.flags |= PMinSize;
  hints.min_width = static_cast<int>(kMinimumWindowWidth);
  hints.min_height = static_cast<int>(kMinimumWindowHeight);
  setHints(display, window, &hints);
  // Xlib buffers requests, so the hints might otherwise wait unsent.
  flush(display);
  return true;
}

}  // namespace grelk
