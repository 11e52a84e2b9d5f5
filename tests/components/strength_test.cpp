// Strength: food raises it up to the maximum, a bought level sets the
// maximum and halves it into the current value, and both numbers are saved
// at the top of the map.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/StrengthComponent.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using framework::component::StrengthComponent;
using Report = std::pair<double, double>;

// There is no SetUp override: each test calls make first, since the starting strength and maximum
// are constructor arguments of the component. Until then owner and component are null, and the
// helpers must not be used.
class StrengthTest : public ComponentFixture {
 protected:
  // The watch comes before addEntity so that the starting report is logged too; tests that don't
  // want it clear the log afterwards.
  void make(double current, double maximum) {
    owner = makeEntity();
    component = std::make_shared<StrengthComponent>(owner, current, maximum);
    owner->addComponent(component);
    log.watch<StrengthReportMessage>(owner, "owner");
    addEntity(owner);
  }
  void dropHandles() override {
    component.reset();
    owner.reset();
  }
  void eat(double amount) { owner->sendMessage(AddStrengthMessage(amount)); }
  void setLevel(std::int32_t level) { owner->sendMessage(SetStrengthLevelMessage(level)); }
  std::vector<Report> reports() const {
    std::vector<Report> out;
    for (const auto& m : log.of<StrengthReportMessage>("owner")) out.emplace_back(m.getValue(), m.getMaximum());
    return out;
  }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<StrengthComponent> component;
};

// Food is added and then capped: 1 + 0.5 gives 1.5, and 1.5 + 5 would be 6.5 but stops at the
// maximum of 2. Each meal sends one report.
TEST_F(StrengthTest, ThePlayersStrengthStartsReportedAndFoodFillsItToTheMaximum) {
  make(1.0, 2.0);
  EXPECT_EQ(component->getLevel(), 1);
  EXPECT_EQ(reports(), (std::vector<Report>{{1, 2}}));
  eat(0.5);
  eat(5);
  EXPECT_EQ(reports(), (std::vector<Report>{{1, 2}, {1.5, 2}, {2, 2}}));
}

// A current value above the maximum is legal and is not pulled down to it; the meal is ignored
// without a report.
TEST_F(StrengthTest, StrengthAboveTheMaximumIsNotFed) {
  make(3.0, 2.0);
  log.clear();
  eat(1);
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(component->getCurrent(), 3.0);
}

TEST_F(StrengthTest, ABoughtLevelStartsAtHalfItsMaximum) {
  make(1.0, 2.0);
  log.clear();
  setLevel(2);
  setLevel(4);
  eat(10);
  // Bought again at the top: the top level, and half its strength again.
  setLevel(5);
  // Level 2 gives 5 and starts at 2.5, level 4 gives 20 and starts at 10. The meal of 10 then
  // fills it to 20, and level 5 is clamped to 4, which drops the current value back to 10.
  EXPECT_EQ(reports(), (std::vector<Report>{{2.5, 5}, {10, 20}, {20, 20}, {10, 20}}));
  EXPECT_EQ(component->getLevel(), 4);
}

struct StartCase {
  double maximum;
  std::int32_t level;
};

class StrengthStartingLevel : public StrengthTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StrengthStartingLevel, FollowsTheMaximumWhichKeepsItsValue) {
  make(1.0, GetParam().maximum);
  EXPECT_EQ(component->getLevel(), GetParam().level);
  EXPECT_EQ(component->getMaximum(), GetParam().maximum);
}

// The starting level is the lowest whose own maximum (2, 5, 10, 20) is not below the given one:
// 2.5 is past 2, so level 2, and 15 is past 10, so level 4. Above 20 the level stays 4, yet the
// given maximum, such as 40, is kept.
INSTANTIATE_TEST_SUITE_P(Maxima, StrengthStartingLevel,
                         ::testing::Values(StartCase{2, 1}, StartCase{2.5, 2}, StartCase{5, 2}, StartCase{10, 3},
                                           StartCase{15, 4}, StartCase{20, 4}, StartCase{40, 4}));

// Level 2 follows from the maximum of 5. Only the level key carries the prefix, so one map can
// hold the strength numbers of a single component: the second save replaces 1.5 and 5 with 0.5 and
// 20.
TEST_F(StrengthTest, BothNumbersAreSavedAtTheTopOfTheMapAndTheLevelUnderThePrefix) {
  make(1.5, 5.0);
  auto map = components_test::emptyMap();
  EXPECT_TRUE(component->save("Player", map));
  EXPECT_EQ(map->get<double>("CurrentStrength"), 1.5);
  EXPECT_EQ(map->get<double>("MaxStrength"), 5.0);
  EXPECT_EQ(map->get<std::int32_t>("Player/StrengthXP/CurrentXPLevel"), 2);
  EXPECT_EQ(map->size(), 3u);
  // A second strength saved into the same map takes the same two keys.
  auto other = std::make_shared<StrengthComponent>(owner, 0.5, 20.0);
  other->save("Other", map);
  EXPECT_EQ(map->get<double>("CurrentStrength"), 0.5);
  EXPECT_EQ(map->get<double>("MaxStrength"), 20.0);
}

}  // namespace
