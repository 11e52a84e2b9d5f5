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

// What ends the program before any game starts: each says why where whoever
// started it looks, with the status a script can test, writes the start
// and exit lines around one line of its own, and leaves the settings and
// the game data alone.
TEST_F(Program, CommandLinesThatEndBeforeTheGameSayWhyWithTheirStatus) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* said;      // on standard error, or standard output for the help
    const char* logged;    // the one line between the start and exit lines
    bool onStandardOutput;
  };
  const Case cases[] = {
      {{"--dedicated"}, 1, "this game has no dedicated server", "[warn ] A dedicated server was asked for", false},
      {{"-d"}, 1, "this game has no dedicated server", "[warn ] A dedicated server was asked for", false},
      // Even with "--dedicated" before it, a refused line starts nothing.
      {{"--dedicated", "--warp-speed"}, 2, "tarvok: unknown option '--warp-speed'",
       "[error] Command line refused: unknown option '--warp-speed'", false},
      // This word used to make the option parser loop for ever.
      {{"--x%canonical_option%"}, 2, "tarvok: unknown option '--x%canonical_option%'",
       "[error] Command line refused: unknown option", false},
      {{"--port", "abc"}, 2, "tarvok: the port 'abc' is not a number from 1 to 65535",
       "[error] Command line refused: the port", false},
      {{"--help"}, 0, "Usage: tarvok [options]", nullptr, true},
      {{"-h", "--superflat"}, 0, "Usage: tarvok [options]", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    ProgramRun program;
    program.setVariable("TARVOK_VIDEO_DRIVER", "null");
    program.start(c.arguments);
    EXPECT_EQ(program.waitForExit(), c.status) << program.errorOutput();
    const std::string shown = c.onStandardOutput ? program.standardOutput() : program.errorOutput();
    EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
    if (c.status == 2 || c.onStandardOutput) {
      // The options the game knows come with a refusal and with the help.
      EXPECT_NE(shown.find("-p [ --port ] arg (=29463)"), std::string::npos) << shown;
      EXPECT_NE(shown.find("--continue"), std::string::npos) << shown;
    }
    const std::vector<std::string> lines = program.logLines();
    ASSERT_EQ(lines.size(), c.logged ? 5u : 4u);
    EXPECT_EQ(lines[0], kStarting);
    EXPECT_EQ(lines[2], kBuilt);
    if (c.logged) {
      EXPECT_NE(lines[3].find(c.logged), std::string::npos) << lines[3];
    }
    EXPECT_EQ(lines.back(), kExited);
    EXPECT_FALSE(std::filesystem::exists(program.file("settings.cfg")));
    EXPECT_FALSE(std::filesystem::exists(program.file("gamedata.dat")));
  }
}

// The OpenGL window with no display to open it on: the game ends, says why
// on standard error, and a script sees it failed.
TEST_F(Program, AWindowThatCannotOpenEndsTheGameSayingWhy) {
  struct Case {
    const char* display;  // nullptr: not set
    const char* said;
  };
  const Case cases[] = {
      {nullptr, "there is no display to open it on (DISPLAY is not set)"},
      {":9999", "the display :9999 could not be opened"},  // no X server listens there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    ProgramRun program;
    program.unsetVariable("TARVOK_VIDEO_DRIVER");
    program.unsetVariable("WAYLAND_DISPLAY");
    if (c.display) {
      program.setVariable("DISPLAY", c.display);
    } else {
      program.unsetVariable("DISPLAY");
    }
    program.start({});
    EXPECT_EQ(program.waitForExit(), 1) << program.errorOutput();
    EXPECT_NE(program.errorOutput().find(std::string("tarvok: the game window could not be opened: ") + c.said),
              std::string::npos)
        << program.errorOutput();
    const std::vector<long> at = program.positionsOf(
        {kBuilt, "[error] Could not create graphics devices.", "[info ] No game window, so the game ends", kExited});
    EXPECT_GT(at[1], at[0]);
    EXPECT_GT(at[2], at[1]);
    EXPECT_EQ(at[3], static_cast<long>(program.logLines().size()) - 1);
  }
}

}  // namespace
