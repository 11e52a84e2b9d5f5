// The generated sounds: every listed WAV loads in the sound library as a mono
// sound (so the game can place it in space), with a length that suits its use,
// audible and without clipping.

#include <gtest/gtest.h>
#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/assets/AssetNames.h"
#include "tests/support/RunFolder.h"

namespace {

namespace a = grelk::assets;

TEST(SoundFiles, EverySoundLoadsAsAnAudibleMonoSound) {
  const testsupport::InRunFolder inRunFolder;
  ASSERT_EQ(a::weaponSoundFiles().size() + a::soundFiles().size(), 18u);
  std::vector<std::string> all = a::weaponSoundFiles();
  all.insert(all.end(), a::soundFiles().begin(), a::soundFiles().end());
  for (const std::string& name : all) {
    SCOPED_TRACE(name);
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile(name));
    EXPECT_EQ(buffer.getChannelCount(), 1u);
    const float seconds = buffer.getDuration().asSeconds();
    EXPECT_GT(seconds, 0.05f);
    EXPECT_LT(seconds, 2.5f);
    const sf::Int16* s = buffer.getSamples();
    int peak = 0;
    double energy = 0;
    for (std::size_t i = 0; i < buffer.getSampleCount(); ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(s[i])));
      energy += static_cast<double>(s[i]) * s[i];
    }
    EXPECT_GT(peak, 8000) << "too quiet";
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(std::sqrt(energy / buffer.getSampleCount()), 300.0);
    // No click at the end: the last samples are near silence.
    EXPECT_LT(std::abs(static_cast<int>(s[buffer.getSampleCount() - 1])), 500);
  }
}

TEST(SoundFiles, RepeatedSoundsAreShorterThanTheirRepeatInterval) {
  const testsupport::InRunFolder inRunFolder;
  // Senders throttle these; a sound longer than its interval would overlap itself.
  const struct {
    std::string name;
    float intervalSeconds;
  } throttled[] = {{a::soundWeaponReload, 0.483f}, {a::soundDanger, 1.0f}, {a::soundPick, 0.2f}};
  for (const auto& t : throttled) {
    SCOPED_TRACE(t.name);
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile(t.name));
    EXPECT_LE(buffer.getDuration().asSeconds(), t.intervalSeconds);
  }
}

}  // namespace
