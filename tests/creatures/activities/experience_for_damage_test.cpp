// Experience for damage: an enemy with a real health component pays the
// player for the health that marked sources (the player's bombs, tools,
// weapons) take from it; the mark is spent by the hit that counts.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "creatures/CreaturesTestSupport.h"
#include "framework/components/Health.h"
#include "framework/components/PlayerIsOwnerComponent.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/creatures/activities/GiveExperienceComponent.h"
#include "tests/components/ComponentTestSupport.h"
#include "tests/support/WaitFor.h"

namespace experience_for_damage_test {

namespace fm = framework::messages;
using framework::component::PlayerIsOwnerComponent;
using grelk::GiveExperienceComponent;
using EntityPtr = std::shared_ptr<framework::Entity>;

class ExperienceForDamage : public components_test::ComponentFixture {
 protected:
  void SetUp() override {
    ComponentFixture::SetUp();
    player = makeEntity();
    log.watch<fm::AddExperienceMessage>(player, "player");
    addEntity(player);
    quarry = std::make_unique<creatures_test::QuarryIs>(player);
  }
  void dropHandles() override {
    quarry.reset();
    experience.reset();
    enemy.reset();
    bomb.reset();
    player.reset();
  }

  // An enemy of 100 health worth the points, its health component first as
  // the creatures add them.
  void makeEnemy(std::int32_t value) {
    enemy = makeEntity();
    enemy->addComponent(std::make_shared<framework::component::Health>(enemy, false, false, 100.0, 100.0));
    experience = std::make_shared<GiveExperienceComponent>(enemy, value);
    enemy->addComponent(experience);
    addEntity(enemy);
  }
  // A source carrying the player's mark.
  EntityPtr makeMarked() {
    EntityPtr source = makeEntity();
    source->addComponent(std::make_shared<PlayerIsOwnerComponent>(source));
    addEntity(source);
    return source;
  }
  void hit(double amount, const EntityPtr& source) { enemy->sendMessage(fm::DamageMessage(amount, source)); }
  std::vector<std::int32_t> paid() const {
    std::vector<std::int32_t> out;
    for (const auto& m : log.of<fm::AddExperienceMessage>("player")) out.push_back(m.getValue());
    return out;
  }
  static std::shared_ptr<PlayerIsOwnerComponent> markOf(const EntityPtr& source) {
    return source->getComponent<PlayerIsOwnerComponent>();
  }

  EntityPtr player;
  std::unique_ptr<creatures_test::QuarryIs> quarry;
  EntityPtr enemy;
  EntityPtr bomb;
  std::shared_ptr<GiveExperienceComponent> experience;
};

TEST_F(ExperienceForDamage, ACountedHitIsPaidAtTheNextReportAndAKillingHitPaysTheRest) {
  makeEnemy(10);
  bomb = makeMarked();
  EntityPtr fall = makeEntity();
  // Report 0.6 comes first: nothing to pay yet, the hit arms.
  hit(40.0, bomb);
  EXPECT_TRUE(paid().empty());
  EXPECT_TRUE(experience->isArmed());
  // Any later loss is paid from the fraction before it: (0.6 - 0.3) x 10.
  hit(30.0, fall);
  EXPECT_EQ(paid(), std::vector<std::int32_t>{3});
  EXPECT_FALSE(experience->isArmed());
  // A marked hit to zero health finds the enemy reported dead: the rest.
  EntityPtr second = makeMarked();
  hit(30.0, second);
  EXPECT_EQ(paid(), (std::vector<std::int32_t>{3, 7}));
  EXPECT_DOUBLE_EQ(experience->getGiven(), 10.0);
  // Nothing is left to pay.
  hit(10.0, makeMarked());
  EXPECT_EQ(paid().size(), 2u);
}

TEST_F(ExperienceForDamage, UnmarkedDamageArmsNothing) {
  makeEnemy(10);
  hit(20.0, nullptr);
  hit(20.0, makeEntity());
  hit(20.0, nullptr);
  EXPECT_TRUE(paid().empty());
  EXPECT_FALSE(experience->isArmed());
  EXPECT_DOUBLE_EQ(experience->getLastFraction(), 0.4);
}

TEST_F(ExperienceForDamage, TheCountingHitTakesTheMarkOffItsSource) {
  makeEnemy(10);
  bomb = makeMarked();
  const auto mark = markOf(bomb);
  hit(10.0, bomb);
  EXPECT_TRUE(mark->isTaken());
  ASSERT_TRUE(testsupport::waitFor([&] {
    frame();
    return !markOf(bomb);
  }));
}

TEST_F(ExperienceForDamage, ASecondHitOfTheSameSourceDoesNotCountEvenBeforeTheMarkIsGone) {
  makeEnemy(10);
  bomb = makeMarked();
  hit(40.0, bomb);  // 1.0 -> 0.6, arms
  // No frame between: the mark is still listed, but spent.
  ASSERT_TRUE(markOf(bomb));
  hit(20.0, bomb);  // 0.6 -> 0.4: the armed hit pays 2; this one arms nothing
  EXPECT_EQ(paid(), std::vector<std::int32_t>{2});
  EXPECT_FALSE(experience->isArmed());
  hit(10.0, makeEntity());  // 0.4 -> 0.3: nothing was armed
  EXPECT_EQ(paid(), std::vector<std::int32_t>{2});
}

TEST_F(ExperienceForDamage, OneMarkPaysOnceWhenTwoEnemiesAreHitAtTheSameTime) {
  bomb = makeMarked();
  std::vector<std::shared_ptr<GiveExperienceComponent>> counters;
  std::vector<EntityPtr> enemies;
  for (int i = 0; i < 2; ++i) {
    EntityPtr e = makeEntity();
    auto counter = std::make_shared<GiveExperienceComponent>(e, 10);
    e->addComponent(counter);
    addEntity(e);
    enemies.push_back(e);
    counters.push_back(counter);
  }
  std::atomic<int> ready{0};
  std::vector<std::thread> blasts;
  for (const EntityPtr& e : enemies) {
    blasts.emplace_back([&, e] {
      ready.fetch_add(1);
      while (ready.load() < 2) std::this_thread::yield();
      e->sendMessage(fm::DamageMessage(5.0, bomb));
    });
  }
  for (auto& blast : blasts) blast.join();
  EXPECT_NE(counters[0]->isArmed(), counters[1]->isArmed());
}

TEST_F(ExperienceForDamage, AReportWithoutFullHealthIsNoShare) {
  makeEnemy(10);
  bomb = makeMarked();
  hit(50.0, bomb);
  ASSERT_TRUE(experience->isArmed());
  enemy->sendMessage(fm::HealthReportMessage(0.0, 0.0));
  enemy->sendMessage(fm::HealthReportMessage(10.0, -5.0));
  EXPECT_TRUE(paid().empty());
  EXPECT_TRUE(experience->isArmed());
  EXPECT_DOUBLE_EQ(experience->getLastFraction(), 0.5);
  // A true report pays from the last fraction.
  enemy->sendMessage(fm::HealthReportMessage(20.0, 100.0));
  EXPECT_EQ(paid(), std::vector<std::int32_t>{3});
}

struct ShareCase {
  const char* what;
  std::int32_t value;
  std::vector<double> shares;
  std::vector<std::int32_t> sent;
  double given;
};

TEST_F(ExperienceForDamage, SharesArePaidInWholePointsUntilTheValueIsUsedUp) {
  const std::vector<ShareCase> cases = {
      {"a small share pays one point", 10, {0.4}, {1}, 1.0},
      {"halves round up", 10, {2.5}, {3}, 2.5},
      {"the rest once a share would use it up", 10, {6.0, 5.0}, {6, 4}, 10.0},
      {"a rest of a half or less is not paid", 10, {9.7, 0.5}, {10}, 9.7},
      {"the killing blow pays the rest", 10, {3.0, 10.0}, {3, 7}, 10.0},
      {"a share near the end may pass the value", 10, {9.2, 0.4}, {9, 1}, 10.2},
  };
  for (const ShareCase& c : cases) {
    log.clear();
    auto counter = std::make_shared<GiveExperienceComponent>(player, c.value);
    for (double share : c.shares) counter->giveExperience(share);
    EXPECT_EQ(paid(), c.sent) << c.what;
    EXPECT_NEAR(counter->getGiven(), c.given, 1e-12) << c.what;
  }
}

}  // namespace experience_for_damage_test
