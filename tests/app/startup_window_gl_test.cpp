// The real program in its OpenGL window (under Xvfb): the caption carries
// the driver's name and the frame rate, and a signal ends it cleanly.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "app/StartUpTestSupport.h"

namespace {

using namespace startuptest;

// The few Xlib calls the test needs, taken from the library the rendering
// engine already loads. The types are Xlib's own layout; its headers are
// not included, since their macros clash with the test framework's names.
using XDisplay = void;
using XWindow = unsigned long;
struct XTextProperty {
  unsigned char* value;
  unsigned long encoding;
  int format;
  unsigned long nitems;
};

class XWindows {
 public:
  XWindows() {
    m_Library = dlopen("libX11.so.6", RTLD_LAZY);
    if (!m_Library) return;
    load(m_Open, "XOpenDisplay");
    load(m_Close, "XCloseDisplay");
    load(m_QueryTree, "XQueryTree");
    load(m_GetWMName, "XGetWMName");
    load(m_Free, "XFree");
    load(m_RootWindow, "XDefaultRootWindow");
    if (m_Open && m_Close && m_QueryTree && m_GetWMName && m_Free && m_RootWindow) m_Display = m_Open(nullptr);
  }
  ~XWindows() {
    if (m_Display) m_Close(m_Display);
    if (m_Library) dlclose(m_Library);
  }
  bool usable() const { return m_Display != nullptr; }

  // Every window title on the display.
  std::vector<std::string> titles() {
    std::vector<std::string> found;
    if (m_Display) collect(m_RootWindow(m_Display), found);
    return found;
  }

 private:
  template <class F>
  void load(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(m_Library, name));
  }

  void collect(XWindow window, std::vector<std::string>& found) {
    XTextProperty name;
    if (m_GetWMName(m_Display, window, &name) && name.value) {
      found.emplace_back(reinterpret_cast<const char*>(name.value), name.nitems);
      m_Free(name.value);
    }
    XWindow root = 0, parent = 0;
    XWindow* children = nullptr;
    unsigned count = 0;
    if (!m_QueryTree(m_Display, window, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) collect(children[i], found);
    if (children) m_Free(children);
  }

  void* m_Library = nullptr;
  XDisplay* m_Display = nullptr;
  XDisplay* (*m_Open)(const char*) = nullptr;
  int (*m_Close)(XDisplay*) = nullptr;
  int (*m_QueryTree)(XDisplay*, XWindow, XWindow*, XWindow*, XWindow**, unsigned*) = nullptr;
  int (*m_GetWMName)(XDisplay*, XWindow, XTextProperty*) = nullptr;
  int (*m_Free)(void*) = nullptr;
  XWindow (*m_RootWindow)(XDisplay*) = nullptr;
};

TEST(ProgramWindow, CaptionShowsTheDriverAndTheFrameRateUntilTheProgramIsAskedToLeave) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under Xvfb";
  XWindows x;
  ASSERT_TRUE(x.usable());

  ProgramRun run;
  run.unsetVariable("TARVOK_VIDEO_DRIVER");
  run.start({});
  ASSERT_TRUE(run.waitForLogLine(kBuilt));

  // The caption is set once a second: "Tarvok [<driver>] FPS:<frames>".
  std::string caption;
  const auto end = Clock::now() + std::chrono::seconds(60);
  while (caption.empty() && Clock::now() < end) {
    for (const std::string& title : x.titles()) {
      if (title.rfind("Tarvok [", 0) == 0 && title.find("] FPS:") != std::string::npos) caption = title;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(caption.empty()) << run.errorOutput();
  EXPECT_EQ(caption.rfind("Tarvok [OpenGL", 0), 0u) << caption;
  const std::string frames = caption.substr(caption.find("] FPS:") + 6);
  ASSERT_FALSE(frames.empty()) << caption;
  EXPECT_EQ(frames.find_first_not_of("0123456789"), std::string::npos) << caption;

  run.signal(SIGTERM);
  EXPECT_EQ(run.waitForExit(), 0) << run.errorOutput();
  const std::vector<std::string> lines = run.logLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), kStarting);
  EXPECT_EQ(lines.back(), kExited);
  EXPECT_GE(run.positionsOf({"[info ] SIGTERM received: leaving the game"})[0], 3);
}

}  // namespace
