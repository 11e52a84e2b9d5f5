/*
 * Drives the player's inventory in the live world by messages. Each test hands its steps to
 * runScenario, which supplies the world and the player. The count checks sleep after each
 * activation so that the world's workers can act on it, then compare the number of entities of one
 * scene type with an earlier reading and add a bad line when it differs. The other two tests count
 * nothing and record their OK line at the end of their steps.
 */
#include "game/selftest/InventorySelfTests.h"

#include <vector>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemTypes.h"
#include "game/selftest/ScenarioSupport.h"
#include "game/selftest/SelfTestResults.h"
#include "game/weapons/stations/BombGather.h"

namespace grelk {
namespace {

using framework::Vector4d;
namespace fm = framework::messages;

constexpr int kWeaponSlot = 1;
constexpr int kBombSlot = 3;
// Both the number of bombs handed over and the number of clicks, so that the two stay equal.
constexpr int kBombShots = 40;
const Vector4d kStationPlace(18.0, -3.0, 0.0, 0.0);

// Each item is an entity of its own in a message of its own: a count of 4 means four of both, and
// zero or less sends nothing.
void giveItems(const Scenario& scenario, int itemType, int count) {
  for (int i = 0; i < count; ++i) {
    scenario.sendToPlayer(StoreItemMessage(InventoryFactory::createItemEntity(itemType)));
  }
}

// The slot must not be negative: the cast to an unsigned type would turn -1 into 4294967295.
void activateSlot(const Scenario& scenario, int slot) {
  scenario.sendToPlayer(fm::SelectSlotMessage(static_cast<std::uint32_t>(slot)));
}

void deactivateAllTools(const Scenario& scenario) { scenario.sendToPlayer(fm::DeactivateAllToolsMessage(true, true)); }

// Reads as 0 when there is no Processing, just as when no entity of the type exists.
int countOfType(const Scenario& scenario, int sceneType) {
  const std::shared_ptr<framework::Processing> processing = scenario.world.processing();
  return processing ? processing->countEntitiesOfType(sceneType) : 0;
}

void checkCountUnchanged(const Scenario& scenario, const std::string& failureText, int sceneType, int expected) {
  if (countOfType(scenario, sceneType) != expected) {
    addBadResult(countFailureLine(failureText, expected, countOfType(scenario, sceneType)));
  }
}

// Once the station is in the world, it raises its protection.
void raiseProtection(const std::shared_ptr<framework::Entity>& station) {
  if (station) station->sendMessage(fm::RaiseProtectionMessage());
}

}  // namespace

// Puts nothing before the first bracket, so the failure text has to bring its own "expected": with
// 2 and 3 the line ends in "FEIL, expected[2], but got: [3]".
std::string countFailureLine(const std::string& failureText, int expected, int now) {
  return failureText + "[" + std::to_string(expected) + "], but got: [" + std::to_string(now) + "]";
}

// Built on the first call and kept for the rest of the program, so the reference stays valid. The
// tests below pick their row by position, 0 and 1, so the order of the rows matters.
const std::vector<RepeatedActivationCheck>& repeatedActivationChecks() {
  static const std::vector<RepeatedActivationCheck> checks = {
      {"testDeleteOnlyActivateWeapons", ITEM_BOMB_GUN, 4, kWeaponSlot, BOMB_GUN, 2,
       "testDeleteOnlyActivateWeapons FEIL, expected", "testDeleteOnlyActivateWeapons OK"},
      {"testDeleteBombGathers", ITEM_BOMB_GATHER, 5, kBombSlot, PLAIN_ITEM, 0, "testDeleteBombGathers FEIL, expected",
       "testDeleteBombGathers OK"},
  };
  return checks;
}

void runRepeatedActivationCheck(const RepeatedActivationCheck& check) {
  // Capturing the check by reference works because runScenario calls the steps before it returns.
  runScenario(check.function, [&check](const Scenario& scenario) {
    giveItems(scenario, check.itemType, check.itemCount);
    activateSlot(scenario, check.slot);
    scenario.sleepSeconds(1);
    // The baseline is read after the first activation, so whatever that brought into the world is
    // already counted; the six further ones must leave the number as it is.
    const int first = countOfType(scenario, check.sceneType);
    for (int i = 0; i < 6; ++i) {
      activateSlot(scenario, check.slot);
      scenario.sleepSeconds(1);
    }
    // The weapon check has slept 1 + 6 + 2 = 9 seconds by the count, the bomb gather check, with a
    // settle time of 0, only 7.
    scenario.sleepSeconds(check.settleSeconds);
    checkCountUnchanged(scenario, check.failureText, check.sceneType, first);
    deactivateAllTools(scenario);
    addGoodResult(check.okLine);
  });
}

void testDeleteActivateDeactivateWeapons() {
  runScenario("testDeleteActivateDeactivateWeapons", [](const Scenario& scenario) {
    const std::string failure = "testDeleteActivateDeactivateWeapons FEIL, expected";
    // Read before any activation, unlike the baseline in runRepeatedActivationCheck: what an
    // activation adds must be gone again once the tools are put away. No items are handed over
    // here, so slot 1 is used with what it already holds.
    const int before = countOfType(scenario, BOMB_GUN);
    activateSlot(scenario, kWeaponSlot);
    scenario.sleepSeconds(1);
    deactivateAllTools(scenario);
    scenario.sleepSeconds(2);
    checkCountUnchanged(scenario, failure, BOMB_GUN, before);
    for (int i = 0; i < 5; ++i) {
      activateSlot(scenario, kWeaponSlot);
      scenario.sleepSeconds(1);
      deactivateAllTools(scenario);
      scenario.sleepSeconds(1);
    }
    scenario.sleepSeconds(2);
    checkCountUnchanged(scenario, failure, BOMB_GUN, before);
    addGoodResult("testDeleteActivateDeactivateWeapons OK");
  });
}

void testDeleteOnlyActivateWeapons() { runRepeatedActivationCheck(repeatedActivationChecks()[0]); }
void testDeleteBombGathers() { runRepeatedActivationCheck(repeatedActivationChecks()[1]); }

void testBombsToKrasj() {
  runScenario("testBombsToKrasj", [](const Scenario& scenario) {
    scenario.sleepSeconds(2);
    giveItems(scenario, ITEM_CANNON, 1);
    giveItems(scenario, ITEM_DIRT_BOMB, kBombShots);
    scenario.teleportPlayer(Vector4d(160.0, 4.0, 0.0, 0.0));
    scenario.sleepSeconds(3);
    activateSlot(scenario, kBombSlot);
    // Back to back: the tool handles them as fast as they come.
    for (int i = 0; i < kBombShots; ++i) scenario.sendToPlayer(fm::LeftButtonDownMessage(0, 0, 0));
    scenario.sleepSeconds(10);
    scenario.teleportPlayerBack();
    addGoodResult("testBombsToKrasj OK");
  });
}

void testProtectionAroundPlayer() {
  runScenario("testProtectionAroundPlayer", [](const Scenario& scenario) {
    const std::shared_ptr<framework::Entity> station = createBombGather(kStationPlace);
    const framework::Processing::AddedCallback raise(&raiseProtection);
    if (const std::shared_ptr<framework::Processing> processing = scenario.world.processing()) {
      processing->addEntityWithCallback(station, raise, false);
    }
    giveItems(scenario, ITEM_BLUE_EYE, 1);
    addGoodResult("testProtectionAroundPlayer OK");
  });
}

}  // namespace grelk
