#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <SFML/Audio/Listener.hpp>

#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/sound/SFMLEngine.h"
#include "sound/SoundTestSupport.h"
#include "tests/support/WaitFor.h"

namespace {

using framework::Vector4d;
using framework::messages::SoundMessage;
using framework::sfml::SFMLEngine;

// OpenAL's null device: sounds "play" in real time without a sound card.
// It must be chosen before the first audio call of the process.
class NullAudioDevice : public testing::Environment {
 public:
  void SetUp() override { ::setenv("ALSOFT_DRIVERS", "null", 1); }
};
const testing::Environment* const kNullAudio = testing::AddGlobalTestEnvironment(new NullAudioDevice);

SoundMessage sound(const std::string& name, Vector4d listener = {}, Vector4d direction = {}) {
  return SoundMessage(name, 200, Vector4d{}, listener, direction);
}

class SoundEngine : public testing::Test {
 protected:
  void SetUp() override {
    // Long enough to be playing still when the test's next play comes,
    // however busy the machine.
    soundtest::writeWav(m_Folder / "long.wav", 30.0);
    soundtest::writeWav(m_Folder / "blip.wav", 0.01);
    m_Engine.init();
    m_Engine.start();
  }
  void TearDown() override { m_Engine.stop(); }

  soundtest::TempFolder m_Folder;
  SFMLEngine m_Engine;
};

TEST_F(SoundEngine, PlaysOnTheNullDeviceWithoutComplaint) {
  soundtest::LogCapture log;
  m_Engine.playSound(sound(m_Folder / "long.wav"));
  m_Engine.stop();
  const auto report = m_Engine.getReport();
  EXPECT_TRUE(report.deviceChecked);
  EXPECT_FALSE(report.silent);
  EXPECT_EQ(report.played, 1u);
  EXPECT_EQ(report.held, 1u);
  EXPECT_EQ(log.count("[warn ] "), 0u);
}

TEST_F(SoundEngine, TwoPlaysOfOneFileAreTwoSounds) {
  m_Engine.playSound(sound(m_Folder / "long.wav"));
  m_Engine.playSound(sound(m_Folder / "long.wav"));
  m_Engine.stop();
  EXPECT_EQ(m_Engine.getReport().played, 2u);
  EXPECT_EQ(m_Engine.getReport().held, 2u);
}

TEST_F(SoundEngine, AFinishedSoundIsFreedByTheNextPlay) {
  m_Engine.playSound(sound(m_Folder / "blip.wav"));
  // Ten milliseconds of sound; the null device mixes in real time.
  ASSERT_TRUE(testsupport::waitFor([&] { return m_Engine.countPlaying() == 0; }));
  EXPECT_EQ(m_Engine.getReport().held, 1u) << "held until the next play";
  m_Engine.playSound(sound(m_Folder / "long.wav"));
  m_Engine.stop();
  EXPECT_EQ(m_Engine.getReport().played, 2u);
  EXPECT_EQ(m_Engine.getReport().held, 1u);
}

TEST_F(SoundEngine, AMissingFileIsSilentAndNamedOnce) {
  soundtest::LogCapture log;
  m_Engine.playSound(sound(m_Folder / "missing.wav"));
  m_Engine.playSound(sound(m_Folder / "missing.wav"));
  m_Engine.playSound(sound(m_Folder / "long.wav"));
  m_Engine.stop();
  const auto report = m_Engine.getReport();
  EXPECT_EQ(report.notLoaded, 2u);
  EXPECT_EQ(report.played, 1u);
  EXPECT_EQ(report.held, 1u);
  EXPECT_EQ(log.count("missing.wav"), 1u);
}

TEST_F(SoundEngine, TheNewestMessageMovesTheListener) {
  m_Engine.playSound(sound(m_Folder / "long.wav", Vector4d{1, 2, 3, 0}, Vector4d{0, 0, 1, 0}));
  m_Engine.playSound(sound(m_Folder / "long.wav", Vector4d{-4, 5, 6, 0}, Vector4d{1, 0, 0, 0}));
  // All zeros, as plain sounds are sent: the direction stays.
  m_Engine.playSound(sound(m_Folder / "long.wav"));
  m_Engine.stop();  // the worker has ended: its writes are visible here
  EXPECT_EQ(sf::Listener::getPosition(), sf::Vector3f(0, 0, 0));
  EXPECT_EQ(sf::Listener::getDirection(), sf::Vector3f(1, 0, 0));
  EXPECT_EQ(m_Engine.getReport().played, 3u);
}

TEST_F(SoundEngine, PlaysQueuedBeforeStopRunAndLaterOnesNever) {
  soundtest::LogCapture log;
  auto engine = std::make_unique<SFMLEngine>();
  engine->init();
  engine->start();
  for (int i = 0; i < 3; ++i) engine->playSound(sound(m_Folder / "long.wav"));
  engine->stop();
  EXPECT_EQ(engine->getReport().played, 3u);
  // A missing file: a play that ran would name it in the log.
  engine->playSound(sound(m_Folder / "late.wav"));
  EXPECT_EQ(engine->getReport().played, 3u);
  EXPECT_EQ(engine->getReport().notLoaded, 0u);
  engine.reset();  // joins whatever thread could still run the late play
  EXPECT_EQ(log.count("late.wav"), 0u);
}

// The owner's stop ends the engine for good: its worker never runs again,
// so no SFML call of it can outlive the owner (and reach SFML's statics as
// the program exits).
TEST_F(SoundEngine, AStoppedEngineNeverStartsAgain) {
  soundtest::LogCapture log;
  EXPECT_TRUE(m_Engine.isRunning());
  m_Engine.stop();
  EXPECT_FALSE(m_Engine.isRunning());
  // A missing file: a play that ran would name it in the log.
  m_Engine.playSound(sound(m_Folder / "late.wav"));
  m_Engine.start();
  EXPECT_FALSE(m_Engine.isRunning());
  EXPECT_EQ(m_Engine.countPlaying(), 0u);
  m_Engine.stop();
  const auto report = m_Engine.getReport();
  EXPECT_EQ(report.played + report.notLoaded + report.dropped, 0u);
  EXPECT_EQ(log.count("late.wav"), 0u);
}

TEST(SoundEngineLife, PlaysSentBeforeStartWaitAndAreFreedOnDestruction) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  soundtest::TempFolder folder;
  soundtest::writeWav(folder / "long.wav", 2.0);
  auto engine = std::make_shared<SFMLEngine>();
  engine->playSound(sound(folder / "long.wav"));
  EXPECT_EQ(engine->getReport().played, 0u);
  engine->start();
  engine->stop();
  EXPECT_EQ(engine->getReport().played, 1u);
  EXPECT_EQ(engine->getReport().held, 1u);
  engine.reset();  // stops the sound still playing; must not hang or crash
}

}  // namespace
