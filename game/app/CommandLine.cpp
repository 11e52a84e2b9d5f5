#include "game/app/CommandLine.h"

#include <ostream>
#include <stdexcept>

#include <boost/program_options.hpp>

namespace grelk {

namespace po = boost::program_options;

namespace {

// A refusal whose text is complete and already safe to show.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the user typed, as it can be shown on one terminal line: control
// characters (a newline, an escape sequence) become '?', and a very long
// word is cut.
std::string shown(const std::string& text) {
  constexpr std::size_t kLongest = 80;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    out += (c < 0x20 || c == 0x7f) ? '?' : text[i];
  }
  if (text.size() > kLongest) out += "...";
  return "'" + out + "'";
}

// The parser's refusal in words of our own. Its what() must never be
// called: it substitutes "%canonical_option%" and the like into a text
// that holds the user's word, and a word that itself holds such a
// placeholder is substituted again and again without end.
// get_option_name() only looks the word up.
std::string describe(const po::error_with_option_name& error) {
  const std::string name = shown(error.get_option_name());
  if (dynamic_cast<const po::unknown_option*>(&error)) return "unknown option " + name;
  if (dynamic_cast<const po::ambiguous_option*>(&error)) return "the option " + name + " could mean several options";
  if (dynamic_cast<const po::multiple_occurrences*>(&error)) return "the option " + name + " is given more than once";
  if (const auto* syntax = dynamic_cast<const po::invalid_syntax*>(&error)) {
    switch (syntax->kind()) {
      case po::invalid_syntax::missing_parameter: return "the option " + name + " needs a value";
      case po::invalid_syntax::extra_parameter: return "the option " + name + " takes no value";
      default: return "the option " + name + " is not written the way options are";
    }
  }
  if (dynamic_cast<const po::validation_error*>(&error)) return "the option " + name + " has a value of the wrong kind";
  return "the option " + name + " is not understood";
}

// A port is a whole number from 1 to 65535, written in digits only.
bool isPortNumber(const std::string& text) {
  if (text.empty() || text.size() > 5) return false;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

void declareCommandLineOptions(po::options_description& description,
                               CommandLineOptions& target) {
  description.add_options()
      ("superflat", po::bool_switch(&target.superflat)->default_value(false), "Superflat level")
      ("single", po::bool_switch(&target.single)->default_value(true), "Start as singleplayer")
      ("client,c", po::bool_switch(&target.client)->default_value(false), "Start as client")
      ("server,s", po::bool_switch(&target.server)->default_value(false), "Start as server")
      ("dedicated,d", po::bool_switch(&target.dedicated)->default_value(false),
       "Only dedicated server")
      ("address,a", po::value<std::string>(&target.address)->default_value(""),
       "IP Address for server/client")
      ("port,p", po::value<std::string>(&target.port)->default_value("29463"), "Port number")
      ("videocapture", po::bool_switch(&target.videoCapture)->default_value(false),
       "Special video capture mode")
      ("noskybox", po::bool_switch(&target.noSkybox)->default_value(false), "Disable skybox")
      ("capture", po::bool_switch(&target.capture)->default_value(false), "Capture gameplay")
      ("replay", po::bool_switch(&target.replay)->default_value(false), "Replay gameplay")
      ("nographics", po::bool_switch(&target.noGraphics)->default_value(false),
       "Disable graphics completely (for replay)")
      ("nophysics", po::bool_switch(&target.noPhysics)->default_value(false), "Disable physics")
      ("continue", po::bool_switch(&target.continueGame)->default_value(false), "Continue game")
      ("help,h", po::bool_switch(&target.help)->default_value(false), "Show these options and exit");
}

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments,
                                   CommandLineOptions& options) {
  // Parse into a scratch copy, so that a refused line leaves nothing half set.
  CommandLineOptions parsed;
  po::options_description description(80, 40);
  declareCommandLineOptions(description, parsed);
  CommandLineResult result;
  try {
    po::variables_map variables;
    const po::parsed_options given = po::command_line_parser(arguments).options(description).run();
    // The parser hands back a word that belongs to no option (a path, a
    // forgotten "--") as a positional value, which nothing would read.
    for (const po::option& option : given.options) {
      if (option.string_key.empty()) {
        const std::string word = option.original_tokens.empty() ? std::string() : option.original_tokens.front();
        throw Refused("the word " + shown(word) + " belongs to no option");
      }
    }
    po::store(given, variables);
    po::notify(variables);
    if (!isPortNumber(parsed.port)) {
      throw Refused("the port " + shown(parsed.port) + " is not a number from 1 to 65535");
    }
    options = parsed;
  } catch (const po::error_with_option_name& error) {
    result.accepted = false;
    result.error = describe(error);
  } catch (const Refused& error) {
    result.accepted = false;
    result.error = error.what();
  } catch (const std::exception&) {
    // The parser's other refusals have fixed texts, but none is needed.
    result.accepted = false;
    result.error = "the command line is not understood";
  }
  if (!result.accepted) options = CommandLineOptions();
  return result;
}

void writeCommandLineUsage(std::ostream& out) {
  CommandLineOptions unused;
  po::options_description description("Options", 80, 40);
  declareCommandLineOptions(description, unused);
  out << "Usage: tarvok [options]\n" << description;
}

std::vector<std::string> argumentsOf(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
  return arguments;
}

}  // namespace grelk
