// The command line: the input, split at its zero bytes, is the argument
// list. Whatever is typed, the parser answers (a word holding one of the
// option parser's placeholders used to make its error text loop for ever,
// which libFuzzer reports as a time-out); a refusal leaves every option at
// its default and says why in one line without control characters; an
// accepted line, written again as arguments, parses to the same options.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/app/CommandLine.h"

namespace {

using grelk::CommandLineOptions;

// More words than any command line has only cost time.
constexpr std::size_t kMostArguments = 64;

std::vector<std::string> argumentsOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  if (size == 0) return arguments;
  arguments.emplace_back();
  for (std::size_t i = 0; i < size && arguments.size() <= kMostArguments; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back() += static_cast<char>(data[i]);
    }
  }
  return arguments;
}

// The options as a command line that gives them; values go with "=", so
// that one starting with a hyphen is not taken for an option.
std::vector<std::string> argumentsFor(const CommandLineOptions& o) {
  std::vector<std::string> out;
  const std::pair<bool, const char*> flags[] = {
      {o.superflat, "--superflat"}, {o.single, "--single"},     {o.client, "--client"},
      {o.server, "--server"},       {o.dedicated, "--dedicated"}, {o.videoCapture, "--videocapture"},
      {o.noSkybox, "--noskybox"},   {o.capture, "--capture"},   {o.replay, "--replay"},
      {o.noGraphics, "--nographics"}, {o.noPhysics, "--nophysics"}, {o.continueGame, "--continue"},
      {o.help, "--help"}};
  for (const auto& [set, name] : flags) {
    if (set) out.emplace_back(name);
  }
  if (!o.address.empty()) out.push_back("--address=" + o.address);
  out.push_back("--port=" + o.port);
  return out;
}

bool same(const CommandLineOptions& a, const CommandLineOptions& b) {
  return a.superflat == b.superflat && a.single == b.single && a.client == b.client && a.server == b.server &&
         a.dedicated == b.dedicated && a.address == b.address && a.port == b.port &&
         a.videoCapture == b.videoCapture && a.noSkybox == b.noSkybox && a.capture == b.capture &&
         a.replay == b.replay && a.noGraphics == b.noGraphics && a.noPhysics == b.noPhysics &&
         a.continueGame == b.continueGame && a.help == b.help;
}

bool isOneShowableLine(const std::string& text) {
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
  }
  return !text.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CommandLineOptions options;
  options.superflat = true;  // a refusal must put it back
  const grelk::CommandLineResult result = grelk::parseCommandLine(argumentsOf(data, size), options);
  if (!result.accepted) {
    FUZZ_CHECK(isOneShowableLine(result.error), "a refusal is not said in one plain line");
    FUZZ_CHECK(same(options, CommandLineOptions()), "a refused command line left an option set");
    return 0;
  }
  FUZZ_CHECK(result.error.empty(), "an accepted command line comes with a refusal");
  CommandLineOptions again;
  const grelk::CommandLineResult second = grelk::parseCommandLine(argumentsFor(options), again);
  FUZZ_CHECK(second.accepted, "the options written as a command line are refused");
  FUZZ_CHECK(same(options, again), "the options changed on their way through a command line");
  return 0;
}
