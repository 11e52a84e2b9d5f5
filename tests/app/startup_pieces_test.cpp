// Pieces of start-up that the program tests cannot look into: the start
// lines, the driver choice and the wait for the exit request.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "app/AppTestSupport.h"
#include "game/app/StartUp.h"

namespace {

TEST(StartLines, AreTheStartTheVersionAndTheBuildDateInThisOrder) {
  apptest::LogCapture log;
  grelk::logStartLines("0.14.1-release-abc");
  std::vector<std::string> lines;
  for (const std::string& line : log.lines()) lines.push_back(line.substr(9));  // "hh:mm:ss "
  EXPECT_EQ(lines, (std::vector<std::string>{"[info ] *****************************Starting ",
                                                   "[info ]  Version: 0.14.1-release-abc",
                                                   "[info ]  Built: Jun 19 2014"}));
}

TEST(VideoDriver, TheVariableChoosesNullOrOpenGLAndAnythingElseIsSaid) {
  struct Case {
    const char* value;  // nullptr: unset
    irr::video::E_DRIVER_TYPE expected;
    std::size_t warnings;
  };
  const Case cases[] = {{nullptr, irr::video::EDT_OPENGL, 0},
                        {"", irr::video::EDT_OPENGL, 0},
                        {"null", irr::video::EDT_NULL, 0},
                        {"opengl", irr::video::EDT_OPENGL, 0},
                        {"vulkan", irr::video::EDT_OPENGL, 1}};
  for (const Case& c : cases) {
    if (c.value) ::setenv(grelk::kVideoDriverVariable, c.value, 1);
    else ::unsetenv(grelk::kVideoDriverVariable);
    apptest::LogCapture log;
    EXPECT_EQ(grelk::videoDriverFromEnvironment(irr::video::EDT_OPENGL), c.expected) << (c.value ? c.value : "unset");
    EXPECT_EQ(log.count({"[warn ] ", grelk::kVideoDriverVariable}), c.warnings);
  }
  ::unsetenv(grelk::kVideoDriverVariable);
}

class ExitWait : public testing::Test {
 protected:
  std::promise<void> exit;
  std::shared_future<void> future = exit.get_future().share();
  std::vector<int> signals;
};

TEST_F(ExitWait, ASignalDuringTheWaitBecomesTheExitRequest) {
  grelk::ExitSignals held;
  // Sent to this thread only, where it is held back until the wait takes it.
  ASSERT_EQ(::raise(SIGTERM), 0);
  held.waitForExit(future, [this](int number) {
    signals.push_back(number);
    exit.set_value();
  });
  EXPECT_EQ(signals, std::vector<int>{SIGTERM});
}

TEST_F(ExitWait, AnExitRequestFromAnotherThreadEndsTheWaitWithoutASignal) {
  grelk::ExitSignals held;
  std::thread menu([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    exit.set_value();
  });
  const auto begin = std::chrono::steady_clock::now();
  held.waitForExit(future, [this](int number) { signals.push_back(number); });
  menu.join();
  EXPECT_TRUE(signals.empty());
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
}

TEST_F(ExitWait, SignalsLeftOverAfterTheWaitAreTakenBackNotDelivered) {
  {
    grelk::ExitSignals held;
    exit.set_value();
    held.waitForExit(future, [this](int number) { signals.push_back(number); });
    // A second Ctrl+C while the game shuts down.
    ASSERT_EQ(::raise(SIGINT), 0);
  }
  // Still alive: the pending signal was taken back before the mask was restored.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGINT));
  EXPECT_TRUE(signals.empty());
}

}  // namespace
