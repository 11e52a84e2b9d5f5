// "settings.cfg": whatever map a file decodes to, the options taken from it
// are ones the game has (a language of its text table), and stored again by
// the options' own writer they read back the same.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Bound to no file: nothing is read or written but the map.
  grelk::Options options("");
  if (!options.getSettings()->decode(fuzz::packetOf(data, size))) return 0;  // set aside whole
  options.loadSettings();
  const std::int32_t language = options.getLanguageChosen();
  FUZZ_CHECK(language == grelk::kLanguageEnglish || language == grelk::kLanguageRussian,
             "the options took a language the game does not have");

  options.storeSettings();
  grelk::Options again("");
  again.getSettings()->decode(options.getSettings()->encode());
  again.loadSettings();
  FUZZ_CHECK(again.getDeveloperFeedback() == options.getDeveloperFeedback() &&
                 again.getLanguageChosen() == language && again.getUploadEndpoint() == options.getUploadEndpoint(),
             "the settings changed on their way through a file");
  FUZZ_CHECK(fuzz::sameEntries(*again.getSettings(), *options.getSettings()),
             "a key the game does not know was not written back as it was read");
  return 0;
}
