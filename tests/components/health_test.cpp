// Hit points: damage, healing, restoring, removal without health, the
// fraction for Graphics, and full health raised by level.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/Health.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/families/EntityFamilies.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using framework::component::Health;
using Report = std::pair<double, double>;

// Each test sends damage, heal, restore or level messages to an entity carrying a Health component
// and checks what comes back. Two channels are recorded: health reports reach the owner itself,
// while fractions go to the processing dispatcher and are logged under "bus". The make helper sets
// both watches before it adds the entity, because start already sends a fraction when sending to
// Graphics is on. Tests that care only about later messages clear the log after make.
class HealthTest : public ComponentFixture {
 protected:
  void make(bool sendToGfx, bool removeWithoutHealth, double health, double fullHealth) {
    owner = makeEntity();
    component = std::make_shared<Health>(owner, sendToGfx, removeWithoutHealth, health, fullHealth);
    owner->addComponent(component);
    log.watch<HealthReportMessage>(owner, "owner");
    log.watch<HealthFractionMessage>(processing->getDispatcher(), "bus");
    addEntity(owner);
  }
  void dropHandles() override {
    component.reset();
    owner.reset();
  }

  // The second argument is null, so no entity is named along with the damage.
  void damage(double amount) { owner->sendMessage(DamageMessage(amount, nullptr)); }
  void heal(double amount) { owner->sendMessage(HealMessage(amount)); }
  void restore() { owner->sendMessage(RestoreHealthMessage()); }
  void setLevel(std::int32_t level) { owner->sendMessage(SetHealthLevelMessage(level)); }

  std::vector<Report> reports() const {
    std::vector<Report> out;
    for (const auto& m : log.of<HealthReportMessage>("owner")) out.emplace_back(m.getValue(), m.getMaximum());
    return out;
  }
  // The entity check sits inside the helper, so a test that reads fractions this way also proves
  // that they belong to owner. A test with a second sending entity has to read the log directly.
  std::vector<double> fractions() const {
    std::vector<double> out;
    for (const auto& m : log.of<HealthFractionMessage>("bus")) {
      EXPECT_EQ(m.getEntity(), owner) << "the fraction names its entity";
      out.push_back(m.getFactor());
    }
    return out;
  }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<Health> component;
};

// One row describes a whole run: the component's setup, the hits in order, and the state and
// messages expected after the last of them. The what text is printed when a check fails.
struct DamageCase {
  const char* what;
  bool sendToGfx;
  bool removeWithoutHealth;
  double health;
  double fullHealth;
  std::vector<double> damages;
  double healthAfter;
  std::vector<Report> reports;
  std::vector<double> fractions;  // after start's own
  bool removed;
};

class HealthDamage : public HealthTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(HealthDamage, LowersHealthToZeroAndRemovesOnlyWhenHitWithoutHealth) {
  const DamageCase& c = GetParam();
  make(c.sendToGfx, c.removeWithoutHealth, c.health, c.fullHealth);
  log.clear();
  for (double amount : c.damages) damage(amount);
  // The owner's listing is looked at only after a frame has run, so a removal that waits for the
  // next frame is seen as well.
  frame();
  EXPECT_EQ(component->getHealth(), c.healthAfter) << c.what;
  EXPECT_EQ(reports(), c.reports) << c.what;
  EXPECT_EQ(fractions(), c.fractions) << c.what;
  EXPECT_EQ(listed(owner), !c.removed) << c.what;
}

// Health stops at 0, so 20 - 30 reports {0, 100}. A further hit of 5 on empty health gives no
// report. With removal off it repeats the fraction 0, with removal on it takes the owner away and
// sends no second fraction. In the two hits case 250 - 150 = 100 gives 100/1000 = 0.1, then
// 50/1000 = 0.05. A NaN hit must be dropped before any arithmetic, or health would become NaN for
// good.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthDamage,
    ::testing::Values(
        DamageCase{"more damage than health", false, false, 20, 100, {30}, 0, {{0, 100}}, {}, false},
        DamageCase{"again without health, kept", false, false, 20, 100, {30, 5}, 0, {{0, 100}}, {}, false},
        DamageCase{"again without health, kept, fraction 0 again", true, false, 20, 100, {30, 5}, 0, {{0, 100}},
                   {0.0, 0.0}, false},
        DamageCase{"empty health does not remove yet", false, true, 20, 100, {30}, 0, {{0, 100}}, {}, false},
        DamageCase{"hit again without health: removed, no report", true, true, 20, 100, {30, 5}, 0, {{0, 100}},
                   {0.0}, true},
        DamageCase{"no damage still reports", false, false, 50, 80, {0}, 50, {{50, 80}}, {}, false},
        DamageCase{"two hits", true, false, 250, 1000, {150, 50}, 50, {{100, 1000}, {50, 1000}}, {0.1, 0.05}, false},
        DamageCase{"a hit that is no number changes nothing", false, false, 50, 80, {std::nan("")}, 50, {}, {},
                   false},
        // Without a maximum there is no fraction to give Graphics.
        DamageCase{"no full health: no fraction", true, false, 50, 0, {10}, 40, {{40, 0}}, {}, false}));

TEST_F(HealthTest, StartReportsTheInitialFractionEvenAfterALoadChangedTheHealth) {
  {
    make(true, false, 250, 1000);
    EXPECT_EQ(fractions(), std::vector<double>{0.25});
    damage(150);
    EXPECT_EQ(fractions(), (std::vector<double>{0.25, 0.1}));
  }
  // A second entity whose health was loaded before it started.
  auto other = makeEntity();
  auto loaded = std::make_shared<Health>(other, true, false, 250, 1000);
  auto map = components_test::emptyMap();
  // The key is the prefix given to load, "E", followed by "/Health". Only the current health is
  // stored, so the initial health keeps its constructed 250.
  map->set("E/Health", 900.0);
  loaded->load("E", map);
  other->addComponent(loaded);
  log.clear();
  addEntity(other);
  // The log is read directly because the fractions helper expects owner as the sender and this
  // message comes from other.
  const auto sent = log.of<HealthFractionMessage>("bus");
  ASSERT_EQ(sent.size(), 1u);
  // 250/1000 = 0.25 is the initial health's fraction. The loaded 900 would have given 0.9, and the
  // next check shows that the load did take effect.
  EXPECT_EQ(sent[0].getFactor(), 0.25);
  EXPECT_EQ(loaded->getHealth(), 900.0);
}

struct HealCase {
  const char* what;
  double health;
  double fullHealth;
  double amount;
  double healthAfter;
  std::vector<Report> reports;
};

class HealthHeal : public HealthTest, public ::testing::WithParamInterface<HealCase> {};

// Healing never lowers health: the cap applies to what is added, not to health that is already
// above the maximum.
TEST_P(HealthHeal, FillsUpToFullHealth) {
  const HealCase& c = GetParam();
  make(false, false, c.health, c.fullHealth);
  log.clear();
  heal(c.amount);
  EXPECT_EQ(component->getHealth(), c.healthAfter) << c.what;
  EXPECT_EQ(reports(), c.reports) << c.what;
}

// 8080 + 50 = 8130 is cut to 8100. At exactly full health nothing changes but the report is still
// sent, whereas at 200 of 100 the heal is ignored altogether and no report follows.
INSTANTIATE_TEST_SUITE_P(Cases, HealthHeal,
                         ::testing::Values(HealCase{"capped", 8080, 8100, 50, 8100, {{8100, 8100}}},
                                           HealCase{"from nothing", 0, 8100, 1.0, 1, {{1, 8100}}},
                                           HealCase{"at full health", 100, 100, 5, 100, {{100, 100}}},
                                           HealCase{"above full health: nothing", 200, 100, 5, 200, {}}));

TEST_F(HealthTest, RestoreFillsUpAndReportsFullHealthTwice) {
  make(true, false, 17, 8100);
  log.clear();
  restore();
  EXPECT_EQ(component->getHealth(), 8100);
  // A single report is expected, carrying full health as both its value and its maximum.
  EXPECT_EQ(reports(), (std::vector<Report>{{8100, 8100}}));
  EXPECT_EQ(fractions(), std::vector<double>{1.0});
}

TEST_F(HealthTest, ABoughtLevelRaisesFullHealthWithoutAReport) {
  make(true, false, 8100, 8100);
  EXPECT_EQ(component->getLevel(), 1);
  log.clear();
  setLevel(2);
  // Level 2 lifts the maximum to 18000 and leaves health at 8100. Listeners to the owner hear
  // nothing, yet the fraction has changed to 8100/18000 = 0.45 and is sent. The next heal then
  // reports against the new maximum.
  EXPECT_EQ(component->getFullHealth(), 18000);
  EXPECT_EQ(component->getHealth(), 8100);
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(fractions(), std::vector<double>{8100.0 / 18000.0});
  heal(100);
  EXPECT_EQ(reports(), (std::vector<Report>{{8200, 18000}}));
  setLevel(7);
  // The table has four rows, so 7 is brought down to 4 and full health follows that row.
  EXPECT_EQ(component->getLevel(), 4);
  EXPECT_EQ(component->getFullHealth(), 100000);
  // A level of 0 or below names no row: the lowest row's full health.
  setLevel(-3);
  EXPECT_EQ(component->getLevel(), 1);
  EXPECT_EQ(component->getFullHealth(), 9000);
}

struct StartLevelCase {
  double fullHealth;
  std::int32_t level;
};

class HealthStartingLevel : public HealthTest, public ::testing::WithParamInterface<StartLevelCase> {};

// The starting level is derived from full health and not the other way round, so 8100 stays 8100
// although the first row holds 9000.
TEST_P(HealthStartingLevel, FollowsFullHealthWhichKeepsItsValue) {
  make(false, false, 10, GetParam().fullHealth);
  EXPECT_EQ(component->getLevel(), GetParam().level);
  EXPECT_EQ(component->getFullHealth(), GetParam().fullHealth);
}

// The level is the lowest row whose full health reaches the given one. 9000 still fits row 1, 9001
// needs row 2, and 36000.5 is already past row 3 and lands in row 4.
INSTANTIATE_TEST_SUITE_P(FullHealths, HealthStartingLevel,
                         ::testing::Values(StartLevelCase{8100, 1}, StartLevelCase{9000, 1}, StartLevelCase{9001, 2},
                                           StartLevelCase{18000, 2}, StartLevelCase{36000, 3},
                                           StartLevelCase{36000.5, 4}, StartLevelCase{100000, 4}));

}  // namespace
