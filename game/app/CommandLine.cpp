#include "game/app/CommandLine.h"

#include <stdexcept>

#include <boost/program_options.hpp>

namespace grelk {

namespace po = boost::program_options;

void declareCommandLineOptions(po::options_description& description,
                               CommandLineOptions& target) {
  // The descriptions are kept for a help text; none is printed today.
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
      ("continue", po::bool_switch(&target.continueGame)->default_value(false), "Continue game");
}

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments,
                                   CommandLineOptions& options) {
  // Parse into a scratch copy, so that a rejected line leaves nothing half set.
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
        throw std::runtime_error("the word '" + word + "' belongs to no option");
      }
    }
    po::store(given, variables);
    po::notify(variables);
    options = parsed;
  } catch (const std::exception& error) {
    result.accepted = false;
    result.error = error.what();
    options = CommandLineOptions();
  }
  return result;
}

std::vector<std::string> argumentsOf(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
  return arguments;
}

}  // namespace grelk
