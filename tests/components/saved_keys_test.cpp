// The saved keys of the levelled stats and the experience total: each one
// travels through a data map's file image and back, and a damaged value (a
// key of the wrong kind, a number that is not finite) is refused with a
// "[warn ] " line, leaving the value as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "components/ComponentTestSupport.h"
#include "framework/components/ExperienceComponent.h"
#include "framework/components/Health.h"
#include "framework/components/SpeedComponent.h"
#include "framework/components/StrengthComponent.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using components_test::LogCapture;
using framework::data::DataValue;

// Players are built with all four components, changed by messages, and saved or loaded through the
// entity, so each component handles its own keys in one common map. One test writes a map, encodes
// it, decodes it into a second map and loads that into a fresh player. Another loads an empty map,
// and the parameterised suite loads a map holding a single unusable value. LogCapture is created
// just before the load, so the warnings it counts come from loading.
struct Player {
  std::shared_ptr<framework::Entity> entity;
  std::shared_ptr<framework::component::Health> health;
  std::shared_ptr<framework::component::StrengthComponent> strength;
  std::shared_ptr<framework::component::SpeedComponent> speed;
  std::shared_ptr<framework::component::ExperienceComponent> experience;
};

class SavedKeys : public ComponentFixture {
 protected:
  // One flag sets both boolean options of Health, so a player saved with true and one made with
  // false differ in both.
  Player makePlayer(bool flags, double health, double fullHealth, double strength, double maxStrength) {
    Player p;
    p.entity = makeEntity();
    p.health = std::make_shared<framework::component::Health>(p.entity, flags, flags, health, fullHealth);
    p.strength = std::make_shared<framework::component::StrengthComponent>(p.entity, strength, maxStrength);
    p.speed = std::make_shared<framework::component::SpeedComponent>();
    p.experience = std::make_shared<framework::component::ExperienceComponent>(p.entity);
    p.entity->addComponent(p.health);
    p.entity->addComponent(p.strength);
    p.entity->addComponent(p.speed);
    p.entity->addComponent(p.experience);
    addEntity(p.entity);
    return p;
  }
};

TEST_F(SavedKeys, EveryKeyTravelsThroughAFileImageAndBack) {
  // Health starts at 6000 and takes 1000 damage, so 5000 is saved as current while 6000 stays the
  // initial value. The set messages move the levels to 2, 3 and 6, away from the first row, so a
  // level left at its default would be noticed.
  Player saved = makePlayer(true, 6000, 18000, 3.5, 5);
  saved.entity->sendMessage(SetHealthLevelMessage(2));
  saved.entity->sendMessage(SetStrengthLevelMessage(3));
  saved.entity->sendMessage(SetSpeedLevelMessage(6));
  saved.entity->sendMessage(AddExperienceMessage(1234));
  saved.entity->sendMessage(DamageMessage(1000, nullptr));
  auto map = components_test::emptyMap();
  saved.entity->saveComponents("Player", map);

  // The whole map is compared, so an extra key fails the test just as a missing one does.
  // CurrentStrength and MaxStrength stand without the "Player" prefix, whereas the strength level
  // carries it. Each number's type matters too: levels and the total are 32-bit integers, the
  // other numbers doubles.
  const std::map<std::string, DataValue> expected = {
      {"Player/Health", DataValue(5000.0)},
      {"Player/InitialHealth", DataValue(6000.0)},
      {"Player/FullHealth", DataValue(18000.0)},
      {"Player/RemoveWithoutHealth", DataValue(true)},
      {"Player/SendToGfx", DataValue(true)},
      {"Player/Health/CurrentXPLevel", DataValue(std::int32_t(2))},
      {"CurrentStrength", DataValue(5.0)},
      {"MaxStrength", DataValue(10.0)},
      {"Player/StrengthXP/CurrentXPLevel", DataValue(std::int32_t(3))},
      {"Player/SpeedXP/CurrentXPLevel", DataValue(std::int32_t(6))},
      {"Player/CurrentXP", DataValue(std::int32_t(1234))},
  };
  EXPECT_EQ(map->getEntries(), expected);

  auto reread = components_test::emptyMap();
  ASSERT_TRUE(reread->decode(map->encode()));
  // Every value of this player differs from the saved one, so a key that is skipped on loading
  // shows up as a wrong result.
  Player loaded = makePlayer(false, 1, 2, 0, 2);
  LogCapture capture;
  loaded.entity->loadComponents("Player", reread);
  // Sound values must load silently, since a warning is the sign of a refused or corrected value.
  EXPECT_EQ(capture.count("[warn ] "), 0u);
  EXPECT_EQ(loaded.health->getHealth(), 5000.0);
  EXPECT_EQ(loaded.health->getInitialHealth(), 6000.0);
  EXPECT_EQ(loaded.health->getFullHealth(), 18000.0);
  EXPECT_TRUE(loaded.health->getRemoveWithoutHealth());
  EXPECT_TRUE(loaded.health->getSendToGfx());
  EXPECT_EQ(loaded.health->getLevel(), 2);
  EXPECT_EQ(loaded.strength->getCurrent(), 5.0);
  EXPECT_EQ(loaded.strength->getMaximum(), 10.0);
  EXPECT_EQ(loaded.strength->getLevel(), 3);
  EXPECT_EQ(loaded.speed->getLevel(), 6);
  // No key for the maximum speed is saved. The 25 comes from the table row of the loaded level 6.
  EXPECT_EQ(loaded.speed->getMaxSpeed(), 25.0);
  EXPECT_EQ(loaded.experience->getTotal(), 1234);
}

// Absence is treated in two ways: health and strength values stay as they were, but the levels go
// back to 1 and the experience total to 0. None of this is a fault in the file, so no warning is
// written.
TEST_F(SavedKeys, MissingKeysLeaveTheValuesAndTheLevelsStartAtOne) {
  Player p = makePlayer(false, 70, 20000, 1.5, 5);
  p.entity->sendMessage(SetSpeedLevelMessage(4));
  p.entity->sendMessage(AddExperienceMessage(9));
  LogCapture capture;
  auto map = components_test::emptyMap();
  p.entity->loadComponents("Player", map);
  EXPECT_EQ(capture.count("[warn ] "), 0u);
  EXPECT_EQ(p.health->getHealth(), 70.0);
  EXPECT_EQ(p.health->getFullHealth(), 20000.0);
  // A full health of 20000 would give level 3 at construction, as it lies between 18000 and 36000.
  // Loading without a level key sets the level to 1 and leaves full health alone.
  EXPECT_EQ(p.health->getLevel(), 1);
  EXPECT_EQ(p.strength->getCurrent(), 1.5);
  EXPECT_EQ(p.strength->getMaximum(), 5.0);
  EXPECT_EQ(p.speed->getLevel(), 1);
  EXPECT_EQ(p.experience->getTotal(), 0);
}

// A case names one key, the unusable value stored there, a function that reads the matching field,
// and the value makePlayer gave it. All readings are doubles, so a single table can cover numbers
// and flags.
struct DamagedCase {
  const char* key;
  DataValue stored;
  std::function<double(const Player&)> read;
  double kept;
};

double nan() { return std::numeric_limits<double>::quiet_NaN(); }
double infinity() { return std::numeric_limits<double>::infinity(); }

class DamagedKeys : public SavedKeys, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedKeys, AreRefusedWithAWarningAndTheValueKept) {
  const DamagedCase& c = GetParam();
  Player p = makePlayer(false, 50, 100, 1, 2);
  auto map = components_test::emptyMap();
  // The other keys are missing, which causes no warning of its own, so the one line counted below
  // belongs to this key.
  map->set(c.key, c.stored);
  LogCapture capture;
  p.entity->loadComponents("Player", map);
  EXPECT_EQ(c.read(p), c.kept) << c.key;
  EXPECT_EQ(capture.count({"[warn ] ", c.key}), 1u) << c.key;
}

double healthOf(const Player& p) { return p.health->getHealth(); }
double initialOf(const Player& p) { return p.health->getInitialHealth(); }
double fullOf(const Player& p) { return p.health->getFullHealth(); }
// Flags are turned into 1 and 0 to fit the common double result.
double removeOf(const Player& p) { return p.health->getRemoveWithoutHealth() ? 1 : 0; }
double gfxOf(const Player& p) { return p.health->getSendToGfx() ? 1 : 0; }
double strengthOf(const Player& p) { return p.strength->getCurrent(); }
double maxStrengthOf(const Player& p) { return p.strength->getMaximum(); }
double totalOf(const Player& p) { return p.experience->getTotal(); }

// A stored value must have exactly the kind its key expects; near kinds are not converted. The
// integer 5 is refused for a double, the integer 1 for a flag, and a 64-bit 12 for the 32-bit
// total. The float 100 for full health equals the value already there, so in that case only the
// warning proves the refusal. NaN and both infinities have the right kind but are refused as not
// finite.
INSTANTIATE_TEST_SUITE_P(
    Values, DamagedKeys,
    ::testing::Values(DamagedCase{"Player/Health", DataValue(nan()), healthOf, 50},
                      DamagedCase{"Player/Health", DataValue(-infinity()), healthOf, 50},
                      DamagedCase{"Player/Health", DataValue(std::int32_t(5)), healthOf, 50},
                      DamagedCase{"Player/InitialHealth", DataValue(std::string("lots")), initialOf, 50},
                      DamagedCase{"Player/InitialHealth", DataValue(nan()), initialOf, 50},
                      DamagedCase{"Player/FullHealth", DataValue(infinity()), fullOf, 100},
                      DamagedCase{"Player/FullHealth", DataValue(100.0f), fullOf, 100},
                      DamagedCase{"Player/RemoveWithoutHealth", DataValue(std::int32_t(1)), removeOf, 0},
                      DamagedCase{"Player/SendToGfx", DataValue(1.0), gfxOf, 0},
                      DamagedCase{"CurrentStrength", DataValue(nan()), strengthOf, 1},
                      DamagedCase{"MaxStrength", DataValue(true), maxStrengthOf, 2},
                      DamagedCase{"MaxStrength", DataValue(infinity()), maxStrengthOf, 2},
                      DamagedCase{"Player/CurrentXP", DataValue(12.0), totalOf, 0},
                      DamagedCase{"Player/CurrentXP", DataValue(std::int64_t(12)), totalOf, 0}));

}  // namespace

