#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "game/app/CommandLine.h"
#include "game/app/Settings.h"

namespace {

using grelk::CommandLineOptions;

// Every on/off option, its field and the value it has when not given.
struct Flag {
  const char* name;
  bool CommandLineOptions::*field;
  bool byDefault;
};
const Flag kFlags[] = {
    {"superflat", &CommandLineOptions::superflat, false},
    {"single", &CommandLineOptions::single, true},
    {"client", &CommandLineOptions::client, false},
    {"server", &CommandLineOptions::server, false},
    {"dedicated", &CommandLineOptions::dedicated, false},
    {"videocapture", &CommandLineOptions::videoCapture, false},
    {"noskybox", &CommandLineOptions::noSkybox, false},
    {"capture", &CommandLineOptions::capture, false},
    {"replay", &CommandLineOptions::replay, false},
    {"nographics", &CommandLineOptions::noGraphics, false},
    {"nophysics", &CommandLineOptions::noPhysics, false},
    {"continue", &CommandLineOptions::continueGame, false},
};

void expectDefaults(const CommandLineOptions& o) {
  for (const Flag& flag : kFlags) EXPECT_EQ(o.*flag.field, flag.byDefault) << flag.name;
  EXPECT_EQ(o.address, "");
  EXPECT_EQ(o.port, "29463");
}

TEST(CommandLine, NoArgumentsGiveTheDefaults) {
  CommandLineOptions options;
  options.superflat = true;  // parsing writes every field, defaults included
  options.port = "1";
  EXPECT_TRUE(grelk::parseCommandLine({}, options).accepted);
  expectDefaults(options);
}

TEST(CommandLine, EveryOptionReachesItsField) {
  CommandLineOptions options;
  const auto result = grelk::parseCommandLine(
      {"--superflat", "--client", "--server", "--dedicated", "--address", "10.1.2.3", "--port",
       "4000", "--videocapture", "--noskybox", "--capture", "--replay", "--nographics",
       "--nophysics", "--continue", "--single"},
      options);
  ASSERT_TRUE(result.accepted) << result.error;
  for (const Flag& flag : kFlags) EXPECT_TRUE(options.*flag.field) << flag.name;
  EXPECT_EQ(options.address, "10.1.2.3");
  EXPECT_EQ(options.port, "4000");
}

TEST(CommandLine, ShortFormsMatchTheLongForms) {
  CommandLineOptions options;
  ASSERT_TRUE(grelk::parseCommandLine({"-d", "-c", "-s", "-a", "host", "-p", "77"}, options).accepted);
  EXPECT_TRUE(options.dedicated);
  EXPECT_TRUE(options.client);
  EXPECT_TRUE(options.server);
  EXPECT_EQ(options.address, "host");
  EXPECT_EQ(options.port, "77");
  EXPECT_FALSE(options.superflat);
}

TEST(CommandLine, ARejectedLineLeavesEveryOptionAtItsDefault) {
  const std::vector<std::vector<std::string>> rejected = {
      {"--bogus"},
      {"--superflat", "--bogus"},  // a good option before the bad one is not kept
      {"--superflat=1"},           // a value given to a flag
      {"--port"},                  // a value missing
      {"--dedicated", "-a"},
      {"-x"},
      {"word", "--superflat"},         // a stray word, before or after the options
      {"--continue", "saves/World 1"},
  };
  for (const auto& arguments : rejected) {
    CommandLineOptions options;
    options.dedicated = true;
    const auto result = grelk::parseCommandLine(arguments, options);
    EXPECT_FALSE(result.accepted) << arguments.front();
    EXPECT_FALSE(result.error.empty());
    expectDefaults(options);
  }
}

// An unknown option and a stray word (which no option takes) are said the
// same way, naming what was wrong, and the run goes on with the defaults.
TEST(CommandLine, OptionsSayARejectedLineOnceAndGoOn) {
  struct Case {
    std::vector<std::string> arguments;
    const char* named;  // in the terminal line and the log line
  };
  for (const Case& c : {Case{{"--dedicated", "--no-such-option"}, "no-such-option"},
                        Case{{"--dedicated", "oops"}, "'oops'"}}) {
    SCOPED_TRACE(c.named);
    apptest::TempFolder folder;
    apptest::LogCapture log;
    grelk::Options options(folder / "settings.cfg");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(options.parseCommandLine(c.arguments));
    const std::string terminal = testing::internal::GetCapturedStderr();

    EXPECT_NE(terminal.find(c.named), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("default options"), std::string::npos) << terminal;
    EXPECT_EQ(log.count({"[error] ", "Command line rejected", c.named}), 1u);
    EXPECT_FALSE(options.isDedicated());
    expectDefaults(options.commandLine());

    EXPECT_TRUE(options.parseCommandLine({"--superflat", "--noskybox", "--continue"}));
    EXPECT_TRUE(options.isSuperflat());
    EXPECT_TRUE(options.isNoSkybox());
    EXPECT_TRUE(options.isContinue());
    EXPECT_EQ(options.getPort(), "29463");
  }
}

TEST(CommandLine, ArgumentsLeaveOutTheProgramName) {
  const char* argv[] = {"tarvok", "--superflat", "-p", "9"};
  EXPECT_EQ(grelk::argumentsOf(4, argv), (std::vector<std::string>{"--superflat", "-p", "9"}));
  EXPECT_TRUE(grelk::argumentsOf(1, argv).empty());
}

}  // namespace
