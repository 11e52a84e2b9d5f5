// Experience points: every gain or charge changes the total, announces it
// through the Processing and asks the owner for the coin sound; the total
// holds at the ends of its 32 bits instead of wrapping round.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/ExperienceComponent.h"
#include "framework/components/SoundComponent.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using framework::Vector4d;
using framework::component::ExperienceComponent;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Each test gets one entity carrying the experience component and a sound component. Sound
// messages are watched in two places: "owner" shows what was asked for, "bus" shows what got
// through to the Processing, so a coin held back by its interval is seen as a difference between
// the two counts.
class ExperienceTest : public ComponentFixture {
 protected:
  void SetUp() override {
    ComponentFixture::SetUp();
    owner = makeEntity();
    component = std::make_shared<ExperienceComponent>(owner);
    owner->addComponent(component);
    owner->addComponent(std::make_shared<framework::component::SoundComponent>());
    log.watch<ExperienceTotalMessage>(processing->getDispatcher(), "bus");
    log.watch<SoundMessage>(owner, "owner");
    log.watch<SoundMessage>(processing->getDispatcher(), "bus");
    addEntity(owner);
  }
  void dropHandles() override {
    component.reset();
    owner.reset();
  }
  void add(std::int32_t points) { owner->sendMessage(AddExperienceMessage(points)); }
  // Reads the announcements on the bus in the order they were logged, so a test can check each
  // intermediate total and not just the last one.
  std::vector<std::int32_t> totals() const {
    std::vector<std::int32_t> out;
    for (const auto& m : log.of<ExperienceTotalMessage>("bus")) out.push_back(m.getValue());
    return out;
  }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<ExperienceComponent> component;
};

TEST_F(ExperienceTest, GainsAreAnnouncedAndEachAsksForACoinWhichPlaysAtMostEvery200Ms) {
  add(5);
  clock.advanceMilliseconds(150);
  add(12);
  EXPECT_EQ(totals(), (std::vector<std::int32_t>{5, 17}));
  const auto asked = log.of<SoundMessage>("owner");
  ASSERT_EQ(asked.size(), 2u);
  for (const auto& sound : asked) {
    EXPECT_EQ(sound.getSoundName(), "audio/gain_coin.wav");
    EXPECT_EQ(sound.getMinimumInterval(), 200);
    EXPECT_EQ(sound.getSourcePosition(), Vector4d());
    EXPECT_EQ(sound.getListenerPosition(), Vector4d());
    EXPECT_EQ(sound.getListenerDirection(), Vector4d());
  }
  EXPECT_EQ(log.count<SoundMessage>("bus"), 1u) << "the second coin came within 200 ms";
  // The second coin was asked for at 150 ms and this one at 351 ms, so more than 200 ms have
  // passed since either earlier request. The gain of 0 shows that a change which leaves the total
  // alone still asks for the sound.
  clock.advanceMilliseconds(201);
  add(0);
  EXPECT_EQ(log.count<SoundMessage>("bus"), 2u);
}

TEST_F(ExperienceTest, AChargeLowersTheTotalAndAlsoRings) {
  add(25);
  add(-20);
  EXPECT_EQ(totals(), (std::vector<std::int32_t>{25, 5}));
  EXPECT_EQ(log.count<SoundMessage>("owner"), 2u);
}

// Start total, points added and the total expected afterwards, which must also be the one
// announced.
struct SumCase {
  std::int32_t total;
  std::int32_t points;
  std::int32_t after;
};

class ExperienceSums : public ExperienceTest, public ::testing::WithParamInterface<SumCase> {};

TEST_P(ExperienceSums, HoldAtTheEndsOfTheRange) {
  auto map = components_test::emptyMap();
  map->set("CurrentXP", GetParam().total);
  // Loading puts the total at its starting value directly; reaching the ends of the range by
  // adding would already use the rule under test.
  component->load("", map);
  // Loading announces the total too, so without this the list would hold two entries instead of
  // the one for the sum.
  log.clear();
  add(GetParam().points);
  EXPECT_EQ(component->getTotal(), GetParam().after);
  EXPECT_EQ(totals(), std::vector<std::int32_t>{GetParam().after});
}

// From kMax - 10 a gain of 100 would end 90 past the top, so it holds at kMax. Holding is no trap:
// kMax with -1 comes down to kMax - 1. The last case adds the two ends together and gives -1,
// which fits and must not be clamped.
INSTANTIATE_TEST_SUITE_P(Sums, ExperienceSums,
                         ::testing::Values(SumCase{0, 5, 5}, SumCase{-3, 1, -2}, SumCase{kMax - 10, 100, kMax},
                                           SumCase{kMax, kMax, kMax}, SumCase{kMax, 1, kMax},
                                           SumCase{kMax, -1, kMax - 1}, SumCase{kMin + 3, -5, kMin},
                                           SumCase{kMin, kMin, kMin}, SumCase{kMin, kMax, -1}));

// Four threads each send 250 gains of 3, so 4 * 250 * 3 = 3000 points and 4 * 250 = 1000
// announcements. An update lost between threads would lower the total; a merged or dropped
// announcement would lower the count.
TEST_F(ExperienceTest, GainsFromSeveralThreadsAreAllCounted) {
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t) {
    senders.emplace_back([this] {
      for (int i = 0; i < 250; ++i) add(3);
    });
  }
  for (auto& sender : senders) sender.join();
  EXPECT_EQ(component->getTotal(), 3000);
  EXPECT_EQ(totals().size(), 1000u);
}

TEST_F(ExperienceTest, TheTotalIsSavedAndAMissingKeyLoadsAsNothingAndIsAnnounced) {
  add(42);
  auto map = components_test::emptyMap();
  EXPECT_TRUE(component->save("Player", map));
  EXPECT_EQ(map->get<std::int32_t>("Player/CurrentXP"), 42);
  // Drops the announcement of 42, so what follows shows the loads alone.
  log.clear();
  auto empty = components_test::emptyMap();
  EXPECT_TRUE(component->load("Player", empty));
  EXPECT_EQ(component->getTotal(), 0);
  EXPECT_EQ(totals(), std::vector<std::int32_t>{0});
  EXPECT_EQ(log.count<SoundMessage>("owner"), 0u) << "loading rings no coin";
  // The total is 0 by now, so reading 42 again proves that it came from the saved map.
  EXPECT_TRUE(component->load("Player", map));
  EXPECT_EQ(component->getTotal(), 42);
}

}  // namespace
