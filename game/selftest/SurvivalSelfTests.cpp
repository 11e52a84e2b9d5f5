/*
 * Drives the death checks from one table through a single routine: a row supplies the creature
 * maker, the way it is put in danger, the time-out and both result lines. The creature is built
 * near the player, added to the live world, hit if its row does not let it fall, and then polled
 * until it dies or time runs out. The saving check uses the player itself instead and compares its
 * coordinates from before the save with those after the load. Every check runs inside runScenario,
 * which hands it the world and the player, and leaves its verdict in the result lists.
 */
#include "game/selftest/SurvivalSelfTests.h"

#include <sstream>

#include "framework/Entity.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/creatures/buddy/Buddy.h"
#include "game/creatures/heads/RobotMovingHead.h"
#include "game/selftest/ScenarioSupport.h"
#include "game/selftest/SelfTestResults.h"

namespace grelk {
namespace {

using framework::Vector4d;
using EntityPtr = std::shared_ptr<framework::Entity>;
using ProcessingPtr = std::shared_ptr<framework::Processing>;

// The damage rows of the table spell this figure out in their result lines, so a change here must
// be made there too.
constexpr double kDamage = 1000.0;
// The creature hit by damage first gets this long to settle in the world.
constexpr long long kSettleSeconds = 10;
// An absolute height in the world, not an offset from the player.
constexpr double kFallingHeight = -10.0;
const Vector4d kBesidePlayer(2.0, 5.0, 0.0, 0.0);
// How long the player gets to move after the push.
constexpr long long kMoveSeconds = 50;

EntityPtr makeRobotHead(const Vector4d& position, const ProcessingPtr&) {
  return std::make_shared<RobotMovingHead>(position, 1.0);
}

// Not placing: it gets every component at once.
EntityPtr makeBuddy(const Vector4d& position, const ProcessingPtr& processing) {
  return std::make_shared<Buddy>(position, processing, false);
}

// Compares exactly, without a tolerance, and ignores w: the smallest shift counts as a move, and a
// loaded position must come back with equal x, y and z.
bool samePlace(const Vector4d& a, const Vector4d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

std::string vectorText(const Vector4d& v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

}  // namespace

// The test functions below pick rows by index, so a new row belongs at the end. The table is built
// on the first call and lives until the program ends, which keeps references and pointers to its
// rows valid.
const std::vector<DeathCheck>& deathChecks() {
  static const std::vector<DeathCheck> checks = {
      {"testEnemyDiesFallingDown", makeRobotHead, true, 20, "testEnemyDiesFallingDown: bird died ",
       "testEnemyDiesFallingDown: bird didn't die "},
      {"testEnemyDiesWithDamage", makeRobotHead, false, 10,
       "testEnemyDiesWithDamage: bird died with Damage = 1000.0",
       "testEnemyDiesWithDamage: bird didn't die with Damage = 1000.0"},
      {"testPlayerBirdDiesWithDamage", makeBuddy, false, 10,
       "testPlayerBirdDiesWithDamage: bird died with Damage = 1000.0",
       "testPlayerBirdDiesWithDamage: bird didn't die with Damage = 1000.0"},
      {"testPlayerBirdDiesFallingDown", makeBuddy, true, 30, "testPlayerBirdDiesFallingDown: bird died ",
       "testPlayerBirdDiesFallingDown: bird didn't die "},
  };
  return checks;
}

// Matches the whole name, case included, and gives null when no row has it.
const DeathCheck* findDeathCheck(const std::string& function) {
  for (const DeathCheck& check : deathChecks()) {
    if (check.function == function) return &check;
  }
  return nullptr;
}

// For a player at (3, 7, 1) a falling creature starts at (3, -10, 1), and one to be hit at (5, 12,
// 1).
Vector4d deathCheckPlace(const DeathCheck& check, const Vector4d& p) {
  return check.falls ? Vector4d(p.x, kFallingHeight, p.z, p.w) : p + kBesidePlayer;
}

void runDeathCheck(const DeathCheck& check) {
  runScenario(check.function, [&check](const Scenario& scenario) {
    const EntityPtr creature =
        check.makeCreature(deathCheckPlace(check, scenario.playerPosition()), scenario.world.processing());
    scenario.world.addEntity(creature);
    // A falling creature is sent nothing: the poll starts at once, and its time-out has to cover
    // the whole fall.
    if (!check.falls) {
      waitMoreThanSeconds(scenario.world, kSettleSeconds);
      creature->sendMessage(framework::messages::DamageMessage(kDamage, nullptr));
    }
    if (pollUntil(scenario.world, [&creature] { return isDead(*creature); }, check.timeoutSeconds)) {
      addGoodResult(check.diedLine);
    } else {
      addBadResult(check.didNotDieLine);
    }
  });
}

void testEnemyDiesFallingDown() { runDeathCheck(deathChecks()[0]); }
void testEnemyDiesWithDamage() { runDeathCheck(deathChecks()[1]); }
void testPlayerBirdDiesWithDamage() { runDeathCheck(deathChecks()[2]); }
void testPlayerBirdDiesFallingDown() { runDeathCheck(deathChecks()[3]); }

void runEnemyDeathTests() {
  testEnemyDiesFallingDown();
  testEnemyDiesWithDamage();
}

void testPlayerSaving() {
  runScenario("testPlayerSaving", [](const Scenario& scenario) {
    // Read before the save, so the final comparison relies on the player standing still between
    // the two.
    const Vector4d saved = scenario.playerPosition();
    scenario.world.saveWorld();
    const Vector4d up(0.0, 1.0, 0.0, 0.0);
    // No friction while the push lifts the player off the ground.
    scenario.sendToPlayer(framework::messages::FrictionMessage(0.0, up));
    scenario.sendToPlayer(framework::messages::VelocityMessage(5.0, up));
    scenario.sendToPlayer(framework::messages::FrictionMessage(0.0, up));
    // While fewer than 50 whole seconds have passed: the poll gives up once
    // more than 49 have.
    const bool moved =
        pollUntil(scenario.world, [&] { return !samePlace(scenario.playerPosition(), saved); }, kMoveSeconds - 1);
    // Recorded without leaving the scenario: the load and the comparison still run, so one run can
    // add this bad line and a good one. The comparison says little in that case, as an unmoved
    // player matches with or without a load.
    if (!moved) addBadResult("testPlayerSaving: player was not moved. ");
    scenario.world.loadWorld();
    const Vector4d now = scenario.playerPosition();
    if (!samePlace(now, saved)) {
      addBadResult("testPlayerSaving: expected position to Player " + vectorText(saved) + ", but was " +
                   vectorText(now));
    } else {
      addGoodResult("testPlayerSaving: god test");
    }
  });
}

}  // namespace grelk
