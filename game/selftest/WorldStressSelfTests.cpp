/*
 * Strains the world around the player in two scenarios, one with buddies and teleports, one with
 * digs and blasts. New entities enter through the world's Processing, which is fetched at each use
 * and checked for null. The buddy scenario compares two counts and can record a bad line; the
 * explosion scenario has nothing to compare. Both pause for set times rather than polling for a
 * state, so the sleeps are all the time the world gets to catch up.
 */
#include "game/selftest/WorldStressSelfTests.h"

#include <string>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemTypes.h"
#include "game/selftest/ScenarioSupport.h"
#include "game/selftest/SelfTestResults.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/items/ExplosionTypes.h"

namespace grelk {
namespace {

using framework::Vector4d;

constexpr int kTestBuddies = 3;
const Vector4d kBuddyBesidePlayer(1.0, 1.0, 0.0, 0.0);
const Vector4d kHighAbove(0.0, 40.0, 0.0, 0.0);
const Vector4d kIsland4(156.0, 4.0, 0.0, 0.0);
constexpr double kExplosionMs = 800.0;

// Counts every buddy in the world, not just those the test made; without a Processing the count is
// 0.
int buddyCount(const Scenario& scenario) {
  const std::shared_ptr<framework::Processing> processing = scenario.world.processing();
  return processing ? processing->countEntitiesOfType(BUDDY) : 0;
}

// A blast as the bombs make it, standing still.
void explodeAt(const Scenario& scenario, const Vector4d& place, double radius) {
  const std::shared_ptr<framework::Processing> processing = scenario.world.processing();
  if (!processing) return;
  processing->addEntity(
      std::make_shared<Explosion>(place, processing, Vector4d(), radius, explosionTypeExplosion1(), true, kExplosionMs));
}

}  // namespace

// If the factory gives no buddy, nothing is added, but the pause and the button press still
// follow.
void spawnTestBuddy(const Scenario& scenario) {
  const auto buddy = InventoryFactory::createEntity(ITEM_BUDDY, 0.0, scenario.playerPosition() + kBuddyBesidePlayer);
  if (const std::shared_ptr<framework::Processing> processing = scenario.world.processing()) {
    if (buddy) processing->addEntity(buddy);
  }
  scenario.sleepSeconds(1);
  scenario.sendToPlayer(framework::messages::LeftButtonDownMessage(0, 0, 0));
}

std::string missingBuddiesLine(int expected, int now) {
  return "Teleport: buddies misssing! Must be [" + std::to_string(expected) + "],  but got: [" +
         std::to_string(now) + "]";
}

void testBuddies() {
  runScenario("testBuddies", [](const Scenario& scenario) {
    for (int i = 0; i < kTestBuddies; ++i) spawnTestBuddy(scenario);
    // Taken from the world and not from kTestBuddies, because buddies may have been there before:
    // with two already present and three added, 5 are expected.
    const int expected = buddyCount(scenario);
    scenario.sleepSeconds(5);
    scenario.teleportPlayer(kHighAbove);
    scenario.sleepSeconds(5);
    scenario.teleportPlayerBack();
    scenario.sleepSeconds(5);
    const int now = buddyCount(scenario);
    // Must be equal, so a buddy too many fails as well as one lost.
    if (now == expected) {
      addGoodResult("testBuddies teleport OK");
    } else {
      addBadResult(missingBuddiesLine(expected, now));
    }
  });
}

void testExplodeAtIsland4AndBack() {
  runScenario("testExplodeAtIsland4AndBack", [](const Scenario& scenario) {
    scenario.teleportPlayer(kIsland4);
    scenario.sleepSeconds(10);
    // Each round sleeps 7 seconds, so the five rounds take at least 35 and the whole scenario at
    // least 57.
    for (int k = 0; k < 5; ++k) {
      // Grows from 0 to 1 over the rounds and shifts only the blasts; the dig stays one unit below
      // the player.
      const double step = 0.25 * k;
      scenario.dig(3.0, scenario.playerPosition() + Vector4d(0.0, -1.0, 0.0, 0.0));
      // Read once after the dig, so the three blasts of a round keep their places relative to each
      // other even if the player moves during the sleeps. In the last round they lie at x offsets
      // 12, 13 and 13, one unit down, the third also one unit along z.
      const Vector4d p = scenario.playerPosition();
      explodeAt(scenario, Vector4d(p.x + 12.0, p.y - step, p.z, p.w), 2.0);
      scenario.sleepSeconds(1);
      explodeAt(scenario, Vector4d(p.x + 12.0 + step, p.y - step, p.z, p.w), 3.0);
      scenario.sleepSeconds(1);
      explodeAt(scenario, Vector4d(p.x + 12.0 + step, p.y - step, p.z + step, p.w), 1.0);
      scenario.sleepSeconds(5);
    }
    scenario.sleepSeconds(10);
    scenario.teleportPlayerBack();
    scenario.sleepSeconds(2);
    addGoodResult("testExplodeAtIsland4AndBack OK");
  });
}

}  // namespace grelk
