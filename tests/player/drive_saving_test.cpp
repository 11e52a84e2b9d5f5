// The drive's values in the player file: the exact keys under the owner's
// prefix, a round trip into a new drive, and values from a damaged or edited
// file that the rules cannot use.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/data/DataMap.h"
#include "tests/player/DriveFixture.h"

namespace drive_saving_test {

using namespace player_test;
using framework::data::DataMap;
using framework::data::DataValue;

class DriveSaving : public DriveFixture {
 protected:
  // A drive with values unlike its defaults: strength 5, fuel 37.5,
  // flying.
  void makeUsedDriver() {
    makeDriver();
    strength(4.0, 5.0);
    setFuel(37.5);
    // Taking off at time 0.0 gives a step of zero, so the burn rate of 10 takes nothing and the
    // fuel is still exactly 37.5. A later time would make the saved amount depend on the burn.
    takeOff(0.0);
    ASSERT_TRUE(drive->isFlying());
    ASSERT_EQ(drive->getCurrentFuel(), 37.5);
  }
};

TEST_F(DriveSaving, WritesItsSevenValuesAndItsLevelUnderThePrefix) {
  makeUsedDriver();
  auto map = components_test::emptyMap();
  EXPECT_TRUE(drive->save("Player", map));
  std::vector<std::string> keys;
  for (const auto& entry : map->getEntries()) keys.push_back(entry.first);
  // The keys are compared as one ordered list, so an extra, missing or renamed key fails here even
  // where the value checks below would pass.
  EXPECT_EQ(keys, (std::vector<std::string>{"Player/CurrentFuel", "Player/CurrentStrength", "Player/FuelDecreaseValue",
                                            "Player/FuelIncreaseValue", "Player/IsFlying", "Player/MaxFuel",
                                            "Player/MaxSpeed/CurrentXPLevel", "Player/StrengthMax"}));
  EXPECT_EQ(map->get<bool>("Player/IsFlying"), true);
  EXPECT_EQ(map->get<double>("Player/MaxFuel"), 150.0);
  EXPECT_EQ(map->get<double>("Player/CurrentFuel"), 37.5);
  EXPECT_EQ(map->get<double>("Player/StrengthMax"), 5.0);
  EXPECT_EQ(map->get<double>("Player/CurrentStrength"), 4.0);
  // Both rates follow from the strength maximum of 5 that was reported, and they are saved as
  // values of their own rather than worked out again from StrengthMax on loading.
  EXPECT_EQ(map->get<double>("Player/FuelIncreaseValue"), 1.0);
  EXPECT_EQ(map->get<double>("Player/FuelDecreaseValue"), 10.0);
  EXPECT_EQ(map->get<std::int32_t>("Player/MaxSpeed/CurrentXPLevel"), 1);
}

TEST_F(DriveSaving, ANewDriveLoadsWhatTheOldOneSaved) {
  makeUsedDriver();
  auto map = components_test::emptyMap();
  drive->save("Player", map);
  // The used drive still has level 1 and a maximum of 150, the same as a new drive. Changing both
  // in the map is what shows that they are really read: without it, a load that skipped these keys
  // would pass.
  map->set("Player/MaxSpeed/CurrentXPLevel", std::int32_t(3));
  map->set("Player/MaxFuel", 180.0);

  auto fresh = std::make_shared<grelk::PlayerFlyComponent>(owner);
  EXPECT_TRUE(fresh->load("Player", map));
  EXPECT_TRUE(fresh->isFlying());
  EXPECT_EQ(fresh->getMaxFuel(), 180.0);
  EXPECT_EQ(fresh->getCurrentFuel(), 37.5);
  EXPECT_EQ(fresh->getStrengthMax(), 5.0);
  EXPECT_EQ(fresh->getCurrentStrength(), 4.0);
  EXPECT_EQ(fresh->getFuelTank().regainRate, 1.0);
  EXPECT_EQ(fresh->getFuelTank().burnRate, 10.0);
  EXPECT_EQ(fresh->getLevel(), 3);
}

TEST_F(DriveSaving, MissingKeysKeepTheValuesThereWere) {
  makeDriver();
  auto map = components_test::emptyMap();
  map->set("Player/CurrentFuel", 12.0);
  // A key under another prefix must not be picked up: the maximum stays 150, not 99.
  map->set("Other/MaxFuel", 99.0);
  EXPECT_TRUE(drive->load("Player", map));
  EXPECT_EQ(drive->getCurrentFuel(), 12.0);
  EXPECT_EQ(drive->getMaxFuel(), 150.0);
  EXPECT_FALSE(drive->isFlying());
  EXPECT_EQ(drive->getFuelTank().regainRate, 0.0);
  EXPECT_EQ(drive->getLevel(), 1);
}

// The value is a DataValue so that a case can carry a wrong type, such as a string or an integer,
// as well as a number out of range.
struct UnusableValue {
  std::string key;
  DataValue value;
};

TEST_F(DriveSaving, ValuesTheRulesCannotUseKeepTheDefaultsAndAreSaidInAWarning) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A value must match in type as well as in range. The integer 150 for MaxFuel equals the
  // default, so only the warning shows that it was refused. For CurrentFuel only values that are
  // not finite are listed, since burning can itself leave the tank slightly below zero.
  const std::vector<UnusableValue> cases = {
      {"Player/MaxFuel", 0.0},           {"Player/MaxFuel", -150.0},         {"Player/MaxFuel", nan},
      {"Player/MaxFuel", inf},           {"Player/MaxFuel", std::string("full")},
      {"Player/StrengthMax", 0.0},       {"Player/StrengthMax", -2.0},       {"Player/StrengthMax", nan},
      {"Player/CurrentFuel", nan},       {"Player/CurrentFuel", -inf},       {"Player/CurrentStrength", nan},
      {"Player/FuelIncreaseValue", -0.4}, {"Player/FuelIncreaseValue", nan}, {"Player/FuelDecreaseValue", -25.0},
      {"Player/FuelDecreaseValue", inf}, {"Player/IsFlying", std::int32_t(1)},
      {"Player/MaxFuel", std::int32_t(150)},
  };
  makeDriver();
  for (const UnusableValue& c : cases) {
    // A new drive for each case keeps one case's outcome out of the next. The checks below cover
    // the other values too, so a bad key must not disturb its neighbours.
    auto fresh = std::make_shared<grelk::PlayerFlyComponent>(owner);
    auto map = components_test::emptyMap();
    map->set(c.key, c.value);
    components_test::LogCapture capture;
    EXPECT_TRUE(fresh->load("Player", map));
    const grelk::FuelTank tank = fresh->getFuelTank();
    EXPECT_EQ(tank.maximum, 150.0) << c.key;
    EXPECT_EQ(tank.current, 100.0) << c.key;
    EXPECT_EQ(tank.regainRate, 0.0) << c.key;
    EXPECT_EQ(tank.burnRate, 0.0) << c.key;
    EXPECT_EQ(fresh->getStrengthMax(), 0.0) << c.key;
    EXPECT_EQ(fresh->getCurrentStrength(), 0.0) << c.key;
    EXPECT_FALSE(fresh->isFlying()) << c.key;
    // Exactly one warning must name the key; the capture starts just before the load, so earlier
    // output does not count.
    EXPECT_EQ(capture.count({"[warn ] ", c.key}), 1u) << c.key;
  }
}

TEST_F(DriveSaving, ALoadedZeroRateIsKeptAndLeavesTheFuelAlone) {
  makeDriver();
  auto map = components_test::emptyMap();
  map->set("Player/FuelIncreaseValue", 0.0);
  map->set("Player/FuelDecreaseValue", 0.0);
  // A loaded strength maximum does not bring its usual rates of 0.4 and 25 with it. If it did, the
  // take-off step of 0.2 would leave 95.08 instead of 100.
  map->set("Player/StrengthMax", 2.0);
  components_test::LogCapture capture;
  EXPECT_TRUE(drive->load("Player", map));
  EXPECT_EQ(capture.count("[warn ] "), 0u);
  takeOff(0.2);
  EXPECT_EQ(drive->getCurrentFuel(), 100.0);
}

}  // namespace drive_saving_test
