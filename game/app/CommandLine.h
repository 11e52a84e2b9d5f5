#pragma once
// The command-line options of one run. Only "dedicated", "superflat",
// "noskybox", "videocapture" and "continue" change what the game does, and
// "help" shows the options; the others ("nographics" among them) are
// accepted, parsed and stored so that scripts passing them keep working, and
// nothing reads them.
#include <iosfwd>
#include <string>
#include <vector>

namespace boost {
namespace program_options {
class options_description;
}
}  // namespace boost

namespace grelk {

struct CommandLineOptions {
  bool superflat = false;
  bool single = true;
  bool client = false;
  bool server = false;
  bool dedicated = false;
  std::string address;
  std::string port = "29463";
  bool videoCapture = false;
  bool noSkybox = false;
  bool capture = false;
  bool replay = false;
  bool noGraphics = false;
  bool noPhysics = false;
  bool continueGame = false;
  bool help = false;
};

// Declares the options, in their fixed order, bound to the fields of target.
void declareCommandLineOptions(boost::program_options::options_description& description,
                               CommandLineOptions& target);

struct CommandLineResult {
  bool accepted = true;
  // Why the line was refused, in one line, naming what was wrong. Written
  // here, never by the parser: its own texts fill placeholders from what
  // the user typed and loop for ever on a word that holds one.
  std::string error;
};

// Parses the arguments (without the program name) into options. A command
// line that is refused (an unknown option, a value given to a flag, a
// missing value, a port that is no port, a stray word) leaves options at
// their defaults, whole: a half-read command line is never used.
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments,
                                   CommandLineOptions& options);

// "Usage: tarvok [options]" and every option with its description, as
// "--help" shows them.
void writeCommandLineUsage(std::ostream& out);

// argv[1..argc-1] as a vector.
std::vector<std::string> argumentsOf(int argc, const char* const* argv);

}  // namespace grelk
