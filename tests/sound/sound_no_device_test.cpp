#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/sound/SFMLEngine.h"
#include "sound/SoundTestSupport.h"

namespace {

using framework::Vector4d;
using framework::messages::SoundMessage;

// A driver list that names no real driver: OpenAL opens no device at all,
// as on a machine without a sound card. Chosen before the first audio call.
class NoAudioDevice : public testing::Environment {
 public:
  void SetUp() override { ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1); }
};
const testing::Environment* const kNoAudio = testing::AddGlobalTestEnvironment(new NoAudioDevice);

TEST(SoundWithoutDevice, RunsSilentAndSaysSoOnce) {
  soundtest::TempFolder folder;
  soundtest::writeWav(folder / "tone.wav", 0.2);
  soundtest::LogCapture log;
  framework::sfml::SFMLEngine engine;
  engine.init();
  engine.start();
  for (int i = 0; i < 3; ++i) {
    engine.playSound(SoundMessage(folder / "tone.wav", 0, Vector4d{}, Vector4d{}, Vector4d{}));
  }
  engine.stop();

  const auto report = engine.getReport();
  EXPECT_TRUE(report.deviceChecked);
  EXPECT_TRUE(report.silent);
  EXPECT_EQ(report.played, 0u);
  EXPECT_EQ(report.dropped, 3u);
  EXPECT_EQ(report.held, 0u);
  EXPECT_EQ(log.count("[warn ] No audio device"), 1u);
  EXPECT_EQ(log.count("[warn ] "), 1u);
}

}  // namespace
