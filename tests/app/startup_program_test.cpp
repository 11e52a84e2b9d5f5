// The real program from start to exit, headless: the null driver is chosen
// through TARVOK_VIDEO_DRIVER, and the program is asked to leave with a
// signal, which it turns into the World's exit request.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/StartUpTestSupport.h"

namespace {

using namespace startuptest;

class Program : public testing::Test {
 protected:
  Program() { run.setVariable("TARVOK_VIDEO_DRIVER", "null"); }

  // Starts the game and asks it to leave. The program holds the exit
  // signals back from its first line on and takes them once the World
  // runs, so the signal may come as soon as the start lines are written.
  int runAndLeave(const std::vector<std::string>& arguments, int signalNumber = SIGTERM) {
    run.start(arguments);
    EXPECT_TRUE(run.waitForLogLine(kBuilt));
    run.signal(signalNumber);
    return run.waitForExit();
  }

  ProgramRun run;
};

TEST_F(Program, RunsUntilASignalAndLeavesInOrder) {
  struct Case {
    int number;
    const char* name;
  };
  for (const Case& c : {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}}) {
    ProgramRun program;
    program.setVariable("TARVOK_VIDEO_DRIVER", "null");
    apptest::writeFile(program.file("source.dat"), "abc\nsecond line\n");
    program.start({});
    ASSERT_TRUE(program.waitForLogLine(kBuilt));
    program.signal(c.number);
    EXPECT_EQ(program.waitForExit(), 0) << c.name << "\n" << program.errorOutput();

    const std::string received = std::string("[info ] ") + c.name + " received: leaving the game";
    const std::vector<long> at = program.positionsOf(
        {kStarting, "[info ]  Version: 0.14.1-release-abc", kBuilt, received, kExited});
    const std::vector<std::string> lines = program.logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(at[0], 0) << c.name;
    EXPECT_EQ(at[1], 1) << c.name;
    EXPECT_EQ(at[2], 2) << c.name;
    EXPECT_GT(at[3], at[2]) << c.name;
    // The exit line comes last, once every worker has been joined.
    EXPECT_EQ(at[4], static_cast<long>(lines.size()) - 1) << c.name;
    EXPECT_EQ(lines.back(), kExited);
    // The World's stop saved the game data and the settings.
    EXPECT_TRUE(std::filesystem::exists(program.file("gamedata.dat"))) << c.name;
    EXPECT_TRUE(std::filesystem::exists(program.file("settings.cfg"))) << c.name;
  }
}

TEST_F(Program, WithoutSourceFileTheVersionSaysSo) {
  EXPECT_EQ(runAndLeave({}), 0);
  EXPECT_EQ(run.positionsOf({"[info ]  Version: 0.14.1-release-no-source"})[0], 1);
}

TEST_F(Program, DedicatedLeavesAtOnceWithOnlyTheStartAndExitLines) {
  for (const char* option : {"--dedicated", "-d"}) {
    ProgramRun program;
    program.setVariable("TARVOK_VIDEO_DRIVER", "null");
    program.start({option});
    EXPECT_EQ(program.waitForExit(), 0) << option;
    const std::vector<std::string> lines = program.logLines();
    ASSERT_EQ(lines.size(), 4u) << option;
    EXPECT_EQ(lines[0], kStarting);
    EXPECT_EQ(lines[2], kBuilt);
    EXPECT_EQ(lines[3], kExited);
    // Nothing was started, so nothing was saved.
    EXPECT_FALSE(std::filesystem::exists(program.file("settings.cfg"))) << option;
    EXPECT_FALSE(std::filesystem::exists(program.file("gamedata.dat"))) << option;
  }
}

TEST_F(Program, AnUnknownOptionIsSaidOnceAndTheGameRunsWithTheDefaults) {
  // With the command line refused, "--dedicated" is not taken either.
  EXPECT_EQ(runAndLeave({"--dedicated", "--warp-speed"}), 0);
  EXPECT_NE(run.errorOutput().find("warp-speed"), std::string::npos) << run.errorOutput();
  const std::vector<std::string> lines = run.logLines();
  int rejected = 0;
  for (const std::string& line : lines) rejected += line.find("[error] Command line rejected") == 0;
  EXPECT_EQ(rejected, 1);
  const std::vector<long> at = run.positionsOf({"SIGTERM received", kExited});
  EXPECT_GE(at[0], 0);
  EXPECT_EQ(at[1], static_cast<long>(lines.size()) - 1);
}

TEST_F(Program, AWindowThatCannotOpenEndsTheGameCleanly) {
  // The OpenGL window, with no display to open it on.
  run.unsetVariable("TARVOK_VIDEO_DRIVER");
  run.unsetVariable("DISPLAY");
  run.unsetVariable("WAYLAND_DISPLAY");
  run.start({});
  EXPECT_EQ(run.waitForExit(), 0) << run.errorOutput();
  const std::vector<long> at = run.positionsOf(
      {kBuilt, "[error] Could not create graphics devices.", "[info ] No game window, so the game ends", kExited});
  EXPECT_GT(at[1], at[0]);
  EXPECT_GT(at[2], at[1]);
  EXPECT_EQ(at[3], static_cast<long>(run.logLines().size()) - 1);
}

}  // namespace
