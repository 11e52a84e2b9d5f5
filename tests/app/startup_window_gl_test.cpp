// The real program in its OpenGL window (under Xvfb): the caption carries
// the driver's name and the frame rate, and a signal ends it cleanly.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>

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
  // The display of that name, or DISPLAY's without one.
  explicit XWindows(const char* display = nullptr) {
    m_Library = dlopen("libX11.so.6", RTLD_LAZY);
    if (!m_Library) return;
    load(m_Open, "XOpenDisplay");
    load(m_Close, "XCloseDisplay");
    load(m_QueryTree, "XQueryTree");
    load(m_GetWMName, "XGetWMName");
    load(m_Free, "XFree");
    load(m_RootWindow, "XDefaultRootWindow");
    if (m_Open && m_Close && m_QueryTree && m_GetWMName && m_Free && m_RootWindow) m_Display = m_Open(display);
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

// The game window's caption, set once a second while the World runs:
// "Tarvok [<driver>] FPS:<frames>". Empty when none came in time.
std::string waitForCaption(XWindows& x) {
  std::string caption;
  testsupport::waitFor([&] {
    for (const std::string& title : x.titles()) {
      if (title.rfind("Tarvok [", 0) == 0 && title.find("] FPS:") != std::string::npos) caption = title;
    }
    return !caption.empty();
  });
  return caption;
}

// A display of the test's own, which the test can take away. On the display
// a test run shares, the caption read could be another test program's.
class OwnXServer {
 public:
  OwnXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argv = {"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"};
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int failed = posix_spawnp(&m_Pid, "Xvfb", &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed != 0) m_Pid = -1;
    // Xvfb writes its display number once it takes connections.
    pollfd ready{fds[0], POLLIN, 0};
    std::string number;
    char c = 0;
    const int patience = static_cast<int>(testsupport::kPatience.count());
    while (m_Pid > 0 && poll(&ready, 1, patience) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) m_Display = ":" + number;
  }
  ~OwnXServer() { stop(); }
  const std::string& display() const { return m_Display; }
  void stop() {
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGTERM);
    int status = 0;
    ::waitpid(m_Pid, &status, 0);
    m_Pid = -1;
  }

 private:
  pid_t m_Pid = -1;
  std::string m_Display;
};

TEST(ProgramWindow, CaptionShowsTheDriverAndTheFrameRateUntilTheProgramIsAskedToLeave) {
  OwnXServer server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  XWindows x(server.display().c_str());
  ASSERT_TRUE(x.usable());

  ProgramRun run;
  run.unsetVariable("TARVOK_VIDEO_DRIVER");
  run.setVariable("DISPLAY", server.display());
  run.start({});
  ASSERT_TRUE(run.waitForLogLine(kBuilt));

  const std::string caption = waitForCaption(x);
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

TEST(ProgramWindow, ADisplayThatGoesAwayEndsTheGameCleanly) {
  OwnXServer server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  ProgramRun run;
  run.unsetVariable("TARVOK_VIDEO_DRIVER");
  run.setVariable("DISPLAY", server.display());
  run.start({});
  ASSERT_TRUE(run.waitForLogLine(kBuilt));
  {
    // The caption shows that the window is open and the World runs. The
    // test's own connection closes before the server goes: Xlib ends a
    // process whose display vanishes under it.
    XWindows x(server.display().c_str());
    ASSERT_TRUE(x.usable());
    ASSERT_FALSE(waitForCaption(x).empty()) << run.errorOutput();
  }
  server.stop();
  EXPECT_EQ(run.waitForExit(), 0) << run.errorOutput();
  const std::vector<long> at =
      run.positionsOf({kBuilt, "[error] The connection to the display was lost; the game ends", kExited});
  EXPECT_GT(at[1], at[0]);
  EXPECT_EQ(at[2], static_cast<long>(run.logLines().size()) - 1);
  // Stopped as after any exit request: the game data and settings were saved.
  EXPECT_TRUE(std::filesystem::exists(run.file("gamedata.dat")));
  EXPECT_TRUE(std::filesystem::exists(run.file("settings.cfg")));
}

}  // namespace
