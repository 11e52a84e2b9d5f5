#include "game/graphics/DisplayLoss.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "framework/platform/Logging.h"

namespace grelk {

namespace {

// The X library's own types, without its headers (their macros clash with
// ordinary names).
using ExitHandler = void (*)(void* display, void* data);
using SetExitHandler = void (*)(void* display, ExitHandler handler, void* data);
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

struct DisplayWatch {
  std::mutex lock;
  std::function<void()> onLost;
  bool lost = false;  // said once per watch, however many calls find it dead
};

std::atomic<bool> g_DisplayLost{false};

// Lives for the process: the X library may report a loss at any moment
// while the display is open.
DisplayWatch& displayWatch() {
  static DisplayWatch* watch = new DisplayWatch;
  return *watch;
}

// Called by the X library on the thread whose call found the connection
// gone. Returning leaves the display dead: later calls on it do nothing.
void onDisplayLost(void*, void*) {
  std::function<void()> onLost;
  {
    DisplayWatch& watch = displayWatch();
    std::lock_guard<std::mutex> guard(watch.lock);
    if (watch.lost) return;
    watch.lost = true;
    g_DisplayLost.store(true);
    onLost = watch.onLost;
  }
  GRELK_ERROR("The connection to the display was lost; the game ends");
  if (onLost) onLost();
}

// The process-wide first step: the default one prints a line and ends the
// process itself.
int onIoError(void* display) {
  onDisplayLost(display, nullptr);
  return 0;
}

}  // namespace

bool watchDisplayLoss(void* x11Display, std::function<void()> onLost) {
  if (!x11Display) return false;
  // Found in the X library the rendering engine has loaded (1.7 or later).
  auto setExitHandler = reinterpret_cast<SetExitHandler>(dlsym(RTLD_DEFAULT, "XSetIOErrorExitHandler"));
  auto setIoErrorHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"));
  if (!setExitHandler || !setIoErrorHandler) {
    GRELK_WARN("This X library ends the game at once when the display goes away");
    return false;
  }
  {
    DisplayWatch& watch = displayWatch();
    std::lock_guard<std::mutex> guard(watch.lock);
    watch.onLost = std::move(onLost);
    watch.lost = false;
  }
  setIoErrorHandler(&onIoError);
  setExitHandler(x11Display, &onDisplayLost, nullptr);
  return true;
}

bool displayWasLost() { return g_DisplayLost.load(); }

}  // namespace grelk
