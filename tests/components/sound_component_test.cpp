// The per-entity sound throttle in front of the real sound engine (on the
// null audio device): a sound sent to an entity plays only through its
// sound component, never sooner after the entity's previous sound than the
// new message's minimum interval allows.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/SoundComponent.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/sound/SFMLEngine.h"
#include "sound/SoundTestSupport.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using framework::Vector4d;

// The fixture runs a real engine behind the processing, but judges the throttle by what reaches
// the processing's dispatcher. The log watches that bus, so whether a sound got past the component
// is known as soon as sendMessage returns, without waiting for the engine's worker. Tests that
// also read the engine's own report have to go through settledReport.
class SoundComponentTest : public ComponentFixture {
 protected:
  void beforeStart() override {
    soundtest::writeWav(file, 0.05);
    engine = std::make_shared<framework::sfml::SFMLEngine>();
    processing->setSoundEngine(engine);
  }
  void SetUp() override {
    ComponentFixture::SetUp();
    owner = makeEntity();
    owner->addComponent(std::make_shared<framework::component::SoundComponent>());
    log.watch<SoundMessage>(processing->getDispatcher(), "bus");
    addEntity(owner);
  }
  // Releases the fixture's own reference, so that it is not what keeps the entity alive.
  void dropHandles() override { owner.reset(); }

  SoundMessage sound(std::int32_t interval) const {
    return SoundMessage(file, interval, Vector4d(1, 2, 3, 0), Vector4d(), Vector4d(0, 0, 1, 0));
  }
  // Sends each request at its time (milliseconds after the start of the
  // test) and tells which of them reached the sound engine.
  std::vector<bool> send(const std::vector<std::pair<double, std::int32_t>>& requests) {
    // One entry per request, in order, so the result compares directly with an expected list. A
    // request counts as played if the bus count grew during its sendMessage call, which is why the
    // count is taken again before each one.
    std::vector<bool> played;
    for (const auto& request : requests) {
      clock.set(kStart + request.first / 1000.0);
      const std::size_t before = log.count<SoundMessage>("bus");
      owner->sendMessage(sound(request.second));
      played.push_back(log.count<SoundMessage>("bus") > before);
    }
    return played;
  }
  // Waits until the engine's worker has handled the plays it was given.
  framework::sfml::SFMLEngine::Report settledReport(std::size_t plays) {
    // The deadline uses the real steady clock because the worker runs in real time, whereas the
    // fixture's clock moves only when a test sets it. After 60 seconds the latest report is
    // returned as it stands, so a stuck worker shows up as a failed expectation in the caller
    // instead of a hang.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    framework::sfml::SFMLEngine::Report report = engine->getReport();
    while (report.played + report.notLoaded + report.dropped < plays && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::yield();
      report = engine->getReport();
    }
    return report;
  }

  // Must stay declared before file: members are initialised in declaration order, and file is
  // built from this folder.
  soundtest::TempFolder folder;
  const std::string file = folder / "coin.wav";
  std::shared_ptr<framework::sfml::SFMLEngine> engine;
  std::shared_ptr<framework::Entity> owner;
};

struct ThrottleCase {
  const char* what;
  std::vector<std::pair<double, std::int32_t>> requests;  // (ms, minimum interval)
  std::vector<bool> played;
};

// Each case gets a fixture of its own, so its first request is also the entity's first sound and
// has no predecessor to wait for.
class SoundThrottle : public SoundComponentTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(SoundThrottle, LetsASoundThroughOnlyAfterItsInterval) {
  EXPECT_EQ(send(GetParam().requests), GetParam().played) << GetParam().what;
}

// In the 50 ms series only sounds that played restart the wait: after 0 the next is 250, since 200
// > 200 fails, and 450 is again exactly 200 after 250, so 500 follows. With intervals 5000 then
// 50, the second sound passes because 60 > 50; the first message's 5000 is not consulted. An
// interval of -1 passes even with no time gone, as 0 > -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundThrottle,
    ::testing::Values(
        ThrottleCase{"the first sound plays at once", {{0, 100000}}, {true}},
        ThrottleCase{"100 ms apart, interval 200", {{0, 200}, {100, 200}}, {true, false}},
        ThrottleCase{"every 50 ms, interval 200",
                     {{0, 200}, {50, 200}, {100, 200}, {150, 200}, {200, 200}, {250, 200}, {300, 200}, {450, 200},
                      {500, 200}},
                     {true, false, false, false, false, true, false, false, true}},
        ThrottleCase{"exactly the interval is too soon", {{0, 200}, {200, 200}, {201, 200}}, {true, false, true}},
        ThrottleCase{"the new message's interval counts", {{0, 5000}, {60, 50}}, {true, true}},
        ThrottleCase{"a negative interval always plays", {{0, 200}, {0, -1}, {0, -1}}, {true, true, true}},
        ThrottleCase{"an interval of 0 needs one whole millisecond", {{0, 0}, {0.5, 0}, {1, 0}},
                     {true, false, true}}));

// The sound at 10 ms is held back and the one at 300 ms passes, so two messages are forwarded and
// the engine must account for exactly two. A zero notLoaded count shows that the file itself could
// be read.
TEST_F(SoundComponentTest, PlaysReachTheEngineUnchanged) {
  EXPECT_EQ(send({{0, 200}, {10, 200}, {300, 200}}), (std::vector<bool>{true, false, true}));
  const auto forwarded = log.of<SoundMessage>("bus");
  ASSERT_EQ(forwarded.size(), 2u);
  EXPECT_EQ(forwarded[0].getSoundName(), file);
  EXPECT_EQ(forwarded[0].getSourcePosition(), Vector4d(1, 2, 3, 0));
  EXPECT_EQ(forwarded[0].getListenerDirection(), Vector4d(0, 0, 1, 0));
  const auto report = settledReport(2);
  EXPECT_EQ(report.played + report.dropped, 2u) << "played, or dropped by a silent engine";
  EXPECT_EQ(report.notLoaded, 0u);
}

// The clock stands still here. Three sounds with an interval of 100000 sent straight to the
// processing all get through, so the limit belongs to the entity's component and not to the bus.
TEST_F(SoundComponentTest, AnEntityWithoutOneIsSilentWhileTheProcessingIsNeverHeldBack) {
  auto silent = makeEntity();
  addEntity(silent);
  silent->sendMessage(sound(0));
  EXPECT_EQ(log.count<SoundMessage>("bus"), 0u);
  for (int i = 0; i < 3; ++i) processing->send(sound(100000));
  EXPECT_EQ(log.count<SoundMessage>("bus"), 3u);
  const auto report = settledReport(3);
  EXPECT_EQ(report.played + report.dropped, 3u);
}

}  // namespace
