/*
 * Checks the command-line parser, its usage text, the splitting of argv and the options object
 * built on the parser. A table of flags drives several of the tests: the same rows serve to check
 * the defaults, the long names and the usage text. Most tests call the parser directly on a plain
 * struct and look at the result's accepted flag and error text. One goes through grelk::Options
 * instead, to see a refusal logged and the getters filled.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/AppTestSupport.h"
#include "game/app/CommandLine.h"
#include "game/app/Settings.h"

namespace {

using grelk::CommandLineOptions;

// Every on/off option, its field and the value it has when not given.
struct Flag {
  // Spelled without the leading dashes; the usage test puts them in front.
  const char* name;
  // A pointer to member, so that one loop can read a different field for each row with
  // o.*flag.field.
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
    {"help", &CommandLineOptions::help, false},
};

// Used after an empty line and after a refused one, since both must leave the same state. A flag
// added to the table is covered here without further change.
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
  // Client, server, dedicated and single are given together and accepted, so the parser does not
  // treat them as excluding each other. The two options with values stand among the flags, which
  // shows that each takes just the word after it.
  const auto result = grelk::parseCommandLine(
      {"--superflat", "--client", "--server", "--dedicated", "--address", "10.1.2.3", "--port",
       "4000", "--videocapture", "--noskybox", "--capture", "--replay", "--nographics",
       "--nophysics", "--continue", "--single", "--help"},
      options);
  ASSERT_TRUE(result.accepted) << result.error;
  for (const Flag& flag : kFlags) EXPECT_TRUE(options.*flag.field) << flag.name;
  EXPECT_EQ(options.address, "10.1.2.3");
  EXPECT_EQ(options.port, "4000");
}

TEST(CommandLine, ShortFormsMatchTheLongForms) {
  CommandLineOptions options;
  ASSERT_TRUE(grelk::parseCommandLine({"-d", "-c", "-s", "-a", "host", "-p", "77", "-h"}, options).accepted);
  EXPECT_TRUE(options.dedicated);
  EXPECT_TRUE(options.help);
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
      {"--port", "abc"},  // a port is a number from 1 to 65535
      {"-p", "0"},
      {"--port", "65536"},
      {"--port", "-1"},
      {"--port", "80x"},
      {"--port", ""},
  };
  for (const auto& arguments : rejected) {
    CommandLineOptions options;
    // Set beforehand so that a refusal which merely left the struct untouched would fail:
    // expectDefaults wants dedicated to be false again.
    options.dedicated = true;
    const auto result = grelk::parseCommandLine(arguments, options);
    EXPECT_FALSE(result.accepted) << arguments.front();
    EXPECT_FALSE(result.error.empty());
    expectDefaults(options);
  }
}

// The refusal is our own text, naming what the user typed. The parser's
// own text would substitute placeholders into it, and a word holding one
// made that loop for ever: the game never opened.
TEST(CommandLine, ARefusalNamesWhatWasTypedInOneSafeLine) {
  struct Case {
    std::vector<std::string> arguments;
    const char* said;
  };
  // Options are quoted as typed, but a flag given a value is named without it:
  // "--superflat=%canonical_option%" is reported as '--superflat'. In the last row the escape byte
  // and the line break each become '?', while "[2J" is printable and stays.
  const Case cases[] = {
      {{"--superflat", "--warp-speed"}, "unknown option '--warp-speed'"},
      {{"--x%canonical_option%"}, "unknown option '--x%canonical_option%'"},
      {{"--%original_token%%canonical_option%"}, "unknown option '--%original_token%%canonical_option%'"},
      {{"-%"}, "unknown option '-%'"},
      {{"--port"}, "the option '--port' needs a value"},
      {{"--superflat=%canonical_option%"}, "the option '--superflat' takes no value"},
      {{"--noskybox", "--noskybox"}, "the option '--noskybox' is given more than once"},
      {{"--port", "abc"}, "the port 'abc' is not a number from 1 to 65535"},
      {{"--port", "%canonical_option%"}, "the port '%canonical_option%' is not a number from 1 to 65535"},
      {{"oops"}, "the word 'oops' belongs to no option"},
      // A control character typed or pasted is shown, not sent to the terminal.
      {{"--bad\x1b[2J\nname"}, "unknown option '--bad?[2J?name'"},
  };
  for (const Case& c : cases) {
    CommandLineOptions options;
    const auto result = grelk::parseCommandLine(c.arguments, options);
    EXPECT_FALSE(result.accepted) << c.said;
    EXPECT_EQ(result.error, c.said);
    expectDefaults(options);
  }
}

TEST(CommandLine, GoodPortsAreTaken) {
  // 1 and 65535 are the ends of the accepted range. "080" counts as a number and is kept as typed,
  // leading zero included, because the port is stored as text.
  for (const char* port : {"1", "29463", "65535", "080"}) {
    CommandLineOptions options;
    ASSERT_TRUE(grelk::parseCommandLine({"--port", port}, options).accepted) << port;
    EXPECT_EQ(options.port, port);
  }
}

TEST(CommandLine, TheUsageListsEveryOptionWithItsDescription) {
  std::ostringstream usage;
  grelk::writeCommandLineUsage(usage);
  const std::string text = usage.str();
  // Searching backwards from position 0 can match only at the very start, so the text has to begin
  // with this line.
  EXPECT_EQ(text.rfind("Usage: tarvok [options]\n", 0), 0u) << text;
  for (const Flag& flag : kFlags) EXPECT_NE(text.find(std::string("--") + flag.name), std::string::npos) << flag.name;
  for (const char* more : {"-a [ --address ] arg", "-p [ --port ] arg (=29463)", "-d [ --dedicated ]",
                           "Only dedicated server", "Show these options and exit"}) {
    EXPECT_NE(text.find(more), std::string::npos) << more << "\n" << text;
  }
}

// The options object (as tests of the World use it) logs a refusal once
// and keeps the defaults.
TEST(CommandLine, OptionsLogARefusedLineOnce) {
  apptest::TempFolder folder;
  apptest::LogCapture log;
  grelk::Options options(folder / "settings.cfg");
  EXPECT_FALSE(options.parseCommandLine({"--dedicated", "--no-such-option"}));
  EXPECT_EQ(log.count({"[error] ", "Command line refused", "unknown option '--no-such-option'"}), 1u);
  expectDefaults(options.commandLine());

  // The same object parses a second line, which shows that an earlier refusal does not stop a good
  // line from being taken.
  EXPECT_TRUE(options.parseCommandLine({"--superflat", "--noskybox", "--continue"}));
  EXPECT_TRUE(options.isSuperflat());
  EXPECT_TRUE(options.isNoSkybox());
  EXPECT_TRUE(options.isContinue());
  EXPECT_EQ(options.getPort(), "29463");
}

TEST(CommandLine, ArgumentsLeaveOutTheProgramName) {
  const char* argv[] = {"tarvok", "--superflat", "-p", "9"};
  // This array has no closing null pointer, so the count alone bounds the reading: 4 gives the
  // three words after the program name, and 1 gives an empty list.
  EXPECT_EQ(grelk::argumentsOf(4, argv), (std::vector<std::string>{"--superflat", "-p", "9"}));
  EXPECT_TRUE(grelk::argumentsOf(1, argv).empty());
}

}  // namespace
