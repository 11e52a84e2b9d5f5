// The level table of a levelled stat: its reads, the rule for setting a
// level, the starting level from a maximum, and its saved key.
#include <gtest/gtest.h>

#include <string>

#include "components/ComponentTestSupport.h"
#include "framework/components/ExperienceLevels.h"
#include "framework/data/DataMap.h"

namespace {

using framework::component::ExperienceLevels;
using components_test::LogCapture;

// Each row gives a level, the cost of reaching it and the value held there. At level 1 the current
// value is 9000 from the first row, while the next cost of 20 and next value of 18000 come from
// the second.
ExperienceLevels healthTable() {
  ExperienceLevels levels;
  levels.append({1, 10.0, 9000.0});
  levels.append({2, 20.0, 18000.0});
  levels.append({3, 30.0, 36000.0});
  levels.append({4, 40.0, 100000.0});
  return levels;
}

// With no rows every read must still answer: the costs and values are 0, and the table does not
// count as being at its top although there is nothing above.
TEST(ExperienceLevels, AFreshTableIsAtLevelOneBelowTheTopWithNoValue) {
  ExperienceLevels levels;
  EXPECT_EQ(levels.getLevel(), 1);
  EXPECT_FALSE(levels.isMaxLevel());
  EXPECT_EQ(levels.getCurrentValue(), 0.0);
  EXPECT_EQ(levels.getNextLevelCost(), 0.0);
  EXPECT_EQ(levels.getNextLevelValue(), 0.0);
}

// What each getter must return once the level has been set; the two "next" figures belong to the
// row after it.
struct LevelReadCase {
  std::int32_t level;
  double nextCost;
  double nextValue;
  double currentValue;
  bool top;
};

class HealthTableReads : public ::testing::TestWithParam<LevelReadCase> {};

TEST_P(HealthTableReads, ReadTheRowsOfTheLevel) {
  const LevelReadCase& c = GetParam();
  ExperienceLevels levels = healthTable();
  levels.setLevel(c.level);
  EXPECT_EQ(levels.getLevel(), c.level);
  EXPECT_EQ(levels.getNextLevelCost(), c.nextCost);
  EXPECT_EQ(levels.getNextLevelValue(), c.nextValue);
  EXPECT_EQ(levels.getCurrentValue(), c.currentValue);
  EXPECT_EQ(levels.isMaxLevel(), c.top);
}

// Level 4 has no row after it, so its next cost and next value read 0 while its own value stays
// 100000.
INSTANTIATE_TEST_SUITE_P(Levels, HealthTableReads,
                         ::testing::Values(LevelReadCase{1, 20.0, 18000.0, 9000.0, false},
                                           LevelReadCase{2, 30.0, 36000.0, 18000.0, false},
                                           LevelReadCase{3, 40.0, 100000.0, 36000.0, false},
                                           LevelReadCase{4, 0.0, 0.0, 100000.0, true}));

struct SetCase {
  std::int32_t requested;
  std::int32_t level;
};

class SettingALevel : public ::testing::TestWithParam<SetCase> {};

// Requests above the table end at the top; requests of 0 or below, which
// name no row, end at level 1 (never the row before the table).
TEST_P(SettingALevel, StaysWithinTheTable) {
  ExperienceLevels levels = healthTable();
  // Starting from 3, which no case expects as its result, makes a request that was ignored stand
  // out from one that was brought into the table.
  levels.setLevel(3);
  levels.setLevel(GetParam().requested);
  EXPECT_EQ(levels.getLevel(), GetParam().level);
  // Every row holds a value above 0, so a 0 here would mean that the level names no row.
  EXPECT_GT(levels.getCurrentValue(), 0.0);
}

// The two extremes of 32 bits guard against arithmetic on the request that overflows before it is
// limited. The lowest is written as -2147483647 - 1 because 2147483648 does not fit an int before
// the minus is applied.
INSTANTIATE_TEST_SUITE_P(Requests, SettingALevel,
                         ::testing::Values(SetCase{1, 1}, SetCase{2, 2}, SetCase{4, 4}, SetCase{5, 4}, SetCase{9, 4},
                                           SetCase{2147483647, 4}, SetCase{0, 1}, SetCase{-1, 1},
                                           SetCase{-2147483647 - 1, 1}));

// Setting a level needs rows to allow it, unlike loading, which keeps the stored number until the
// rows are there.
TEST(ExperienceLevels, SettingALevelOnAnEmptyTableKeepsLevelOne) {
  ExperienceLevels levels;
  levels.setLevel(3);
  EXPECT_EQ(levels.getLevel(), 1);
  EXPECT_EQ(levels.getCurrentValue(), 0.0);
}

struct StartCase {
  double maximum;
  std::int32_t level;
};

class StartingLevel : public ::testing::TestWithParam<StartCase> {};

// The level is one plus the number of the first three rows whose value lies strictly below the
// maximum. For 36000 those are 9000 and 18000, giving 3; at 36000.0001 the third row counts too,
// giving 4. The fourth row is left out of the count, so 250000 also gives 4.
TEST_P(StartingLevel, CountsTheFirstThreeRowsBelowTheMaximum) {
  ExperienceLevels levels = healthTable();
  levels.pickStartingLevel(GetParam().maximum);
  EXPECT_EQ(levels.getLevel(), GetParam().level) << "maximum " << GetParam().maximum;
}

INSTANTIATE_TEST_SUITE_P(HealthValues, StartingLevel,
                         ::testing::Values(StartCase{8100, 1}, StartCase{9000, 1}, StartCase{9000.0001, 2},
                                           StartCase{18000, 2}, StartCase{36000, 3}, StartCase{36000.0001, 4},
                                           StartCase{50000, 4}, StartCase{100000, 4}, StartCase{250000, 4},
                                           StartCase{-5, 1}));

TEST(ExperienceLevels, SavesTheLevelUnderItsPrefix) {
  ExperienceLevels levels = healthTable();
  levels.setLevel(3);
  framework::data::DataMap map;
  EXPECT_TRUE(levels.save("Player/Health", map));
  EXPECT_EQ(map.get<std::int32_t>("Player/Health/CurrentXPLevel"), 3);
  // Only the level is stored; the rows are not written to the map.
  EXPECT_EQ(map.size(), 1u);
}

// A missing key is an ordinary case, so it resets the level without a warning, whereas a stored
// value that cannot be used is warned about.
TEST(ExperienceLevels, LoadingWithoutTheKeyGivesLevelOneNotTheOldLevel) {
  LogCapture log;
  ExperienceLevels levels = healthTable();
  levels.setLevel(3);
  framework::data::DataMap map;
  EXPECT_TRUE(levels.load("Player/Health", map));
  EXPECT_EQ(levels.getLevel(), 1);
  EXPECT_EQ(log.count("[warn ] "), 0u);
}

// A stored value, the level it must end at, and whether a warning naming the full key is expected;
// the text only labels a failure.
struct LoadCase {
  const char* what;
  framework::data::DataValue stored;
  std::int32_t level;
  bool warns;
};

class LoadingALevel : public ::testing::TestWithParam<LoadCase> {};

// A damaged or edited file never leaves a level that names no row.
TEST_P(LoadingALevel, BringsItIntoTheTable) {
  LogCapture log;
  const LoadCase& c = GetParam();
  framework::data::DataMap map;
  map.set("P/Health/CurrentXPLevel", c.stored);
  ExperienceLevels levels = healthTable();
  levels.load("P/Health", map);
  EXPECT_EQ(levels.getLevel(), c.level) << c.what;
  EXPECT_EQ(log.count({"[warn ] ", "P/Health/CurrentXPLevel"}), c.warns ? 1u : 0u) << c.what;
}

// Numbers outside the table go to its nearer end: 5 becomes 4 and -7 becomes 1. A value of another
// type is not converted, so 3.0, "3" and an unsigned 3 all end at level 1, not 3. The top level
// itself is valid and must not warn.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, LoadingALevel,
    ::testing::Values(LoadCase{"in the table", framework::data::DataValue(std::int32_t(3)), 3, false},
                      LoadCase{"the top", framework::data::DataValue(std::int32_t(4)), 4, false},
                      LoadCase{"above the table", framework::data::DataValue(std::int32_t(5)), 4, true},
                      LoadCase{"huge", framework::data::DataValue(std::int32_t(2147483647)), 4, true},
                      LoadCase{"zero", framework::data::DataValue(std::int32_t(0)), 1, true},
                      LoadCase{"negative", framework::data::DataValue(std::int32_t(-7)), 1, true},
                      LoadCase{"a double", framework::data::DataValue(3.0), 1, true},
                      LoadCase{"a text", framework::data::DataValue(std::string("3")), 1, true},
                      LoadCase{"unsigned", framework::data::DataValue(std::uint32_t(3)), 1, true}));

TEST(ExperienceLevels, ALevelLoadedBeforeTheRowsIsFittedWhenTheyArrive) {
  LogCapture log;
  framework::data::DataMap map;
  map.set("SpeedXP/CurrentXPLevel", std::int32_t(12));
  ExperienceLevels levels;
  levels.load("SpeedXP", map);
  EXPECT_EQ(levels.getLevel(), 12) << "no rows yet to fit it to";
  levels.append({1, 0.0, 7.0});
  levels.append({2, 50.0, 10.0});
  // The caller must ask for the fit once the rows are in. Level 12 then drops to 2, the last row,
  // whose value is 10, and the single warning names the level that was given up.
  levels.fitLevelToRows("SpeedXP");
  EXPECT_EQ(levels.getLevel(), 2);
  EXPECT_EQ(levels.getCurrentValue(), 10.0);
  EXPECT_EQ(log.count({"[warn ] ", "SpeedXP", "level 12"}), 1u);
}

}  // namespace
