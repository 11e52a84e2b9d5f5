/*
 * Keeps the collision checks as one table and runs them all through a single evaluator. A test
 * function finds its row by name, the row's partners are put to the game's collision rule, and the
 * line for the outcome goes to the good or the bad list. The table is built on first use and not
 * changed afterwards, so pointers and references to its rows stay valid while the program runs.
 * The evaluator takes the rule as a parameter and records nothing, so a check can also be tried
 * under another rule.
 */
#include "game/selftest/CollisionSelfTests.h"

#include "game/entities/SceneType.h"
#include "game/physics/CollisionRules.h"
#include "game/selftest/SelfTestResults.h"

namespace grelk {
namespace {

// The kinds as the checks name them. 3 (a heavy object) and 100 (a weapon)
// are kinds the table knows under other names.
constexpr int kHeavyObject = UNUSED_3;
constexpr int kConstruction = PLAIN_ITEM;
constexpr int kFoodPlant = FOOD;
constexpr int kWeapon = TOOL_ITEM;
constexpr int kWeaponTool = DIRT_BOMB_TOOL;

// Both endings start with a space because plainCheck joins them directly to the function name.
const std::string kShouldnt = " FEIL: colliding with smth it shouldn't";
const std::string kShould = " FEIL: is NOT colliding with smth it should";

// A check whose lines follow the common pattern "<name> OK" and
// "<name> FEIL: ...".
CollisionCheck plainCheck(const std::string& function, int subject, std::vector<int> forbidden,
                          std::vector<int> required) {
  // For "testPlayer" this gives "testPlayer OK" and two lines that start with "testPlayer FEIL:".
  return CollisionCheck{function,
                        subject,
                        std::move(forbidden),
                        std::move(required),
                        function + " OK",
                        function + kShouldnt,
                        function + kShould};
}

std::vector<CollisionCheck> makeChecks() {
  // Serves two rows in opposite roles: forbidden for WEAPON_BLUE_EYE, required for BOMB_BLUE.
  // Adding a kind makes the first check stricter, since any collision fails it, but the second
  // easier to pass, since one collision is enough.
  const std::vector<int> everyWeaponKind = {PLAYER,      ROBOT_HEAD, kWeapon,    kHeavyObject, kConstruction,
                                            GRID,        WEAPON_BOMB, WEAPON_GHOST, CORN,       BOMB_BLUE,
                                            kWeaponTool, BOMB_BROWN, kFoodPlant, BUDDY,        WATER};
  return {
      {"testGrid", GRID, {PLAYER, ROBOT_HEAD, kHeavyObject, kConstruction, WATER, GRID}, {}, "testGrid OK",
       "testGrid FEIL: GRID colliding with smth", ""},
      {"testWeaponBlueEye", WEAPON_BLUE_EYE, everyWeaponKind, {}, "testWeaponBlueEye OK",
       "testWeaponBlueEye FEIL: WEAPON_BLUE_EYE colliding with smth", ""},
      {"testBombBlue", BOMB_BLUE, {}, everyWeaponKind, "testWeaponBlueEye OK", "",
       "testWeaponBlueEye FEIL: BOMB_BLUE is not colliding with smth"},
      {"testWaterObject", WATER, {PLAYER, ROBOT_HEAD, kWeapon, kHeavyObject, kConstruction, GRID, WATER}, {},
       "testWaterObject OK", "testWaterObject FEIL: GRID colliding with smth", ""},
      plainCheck("testPlayer", PLAYER, {GRID, kConstruction, WATER}, {ROBOT_HEAD, kWeapon, kHeavyObject, PLAYER}),
      plainCheck("testGrelk", ROBOT_HEAD, {GRID, kConstruction, WATER, ROBOT_HEAD}, {PLAYER, kWeapon, kHeavyObject}),
      plainCheck("testWeapon", kWeapon, {WATER, kHeavyObject},
                 {GRID, PLAYER, ROBOT_HEAD, kConstruction, WEAPON_BOMB, WEAPON_GHOST, CORN, BOMB_BLUE, kWeaponTool,
                  BOMB_BROWN, kFoodPlant, BUDDY}),
      plainCheck("testConstruction", kConstruction, {GRID, ROBOT_HEAD, WATER, PLAYER, kConstruction},
                 {kWeapon, kHeavyObject}),
      plainCheck("testHeavyObject", kHeavyObject, {GRID, WATER, kHeavyObject},
                 {PLAYER, kConstruction, kWeapon, ROBOT_HEAD}),
      plainCheck("testRobotMoving", ROBOT_MOVING,
                 {GRID, WEAPON_BOMB, WEAPON_GHOST, PLAYER, kConstruction, kWeapon, ROBOT_HEAD}, {BOMB_BLUE}),
      plainCheck("testCorn", CORN, {ROBOT_MOVING},
                 {PLAYER, kConstruction, kWeapon, WEAPON_BOMB, WEAPON_GHOST, kFoodPlant, ROBOT_HEAD, GRID}),
  };
}

// A name without a row records nothing at all, neither good nor bad, so a misspelt name makes its
// check vanish silently.
void recordByName(const char* function) {
  if (const CollisionCheck* check = findCollisionCheck(function)) recordCollisionCheck(*check);
}

}  // namespace

const std::vector<CollisionCheck>& collisionChecks() {
  // Initialised once, on the first call, even when several threads arrive together.
  static const std::vector<CollisionCheck> checks = makeChecks();
  return checks;
}

const CollisionCheck* findCollisionCheck(const std::string& function) {
  for (const CollisionCheck& check : collisionChecks()) {
    // Exact, case-sensitive match; the first row with the name wins, so names should stay unique.
    if (check.function == function) return &check;
  }
  return nullptr;
}

CollisionCheckResult evaluateCollisionCheck(const CollisionCheck& check, CollisionRule rule) {
  // An empty forbidden list, as in testBombBlue, skips this loop and goes straight to the required
  // partners.
  for (int partner : check.forbidden) {
    if (rule(check.subject, partner)) return {false, check.collidingLine};
  }
  // Without this return a check with no required partners, such as testGrid, would skip the loop
  // below and end as a failure.
  if (check.required.empty()) return {true, check.okLine};
  // For testCorn, once ROBOT_MOVING has not collided, PLAYER is asked first; if it collides the
  // check passes and the other seven are not asked. The order of the list therefore never changes
  // the result, only how many questions it takes.
  for (int partner : check.required) {
    if (rule(check.subject, partner)) return {true, check.okLine};
  }
  return {false, check.notCollidingLine};
}

void recordCollisionCheck(const CollisionCheck& check) {
  const CollisionCheckResult result = evaluateCollisionCheck(check, &canCollideEitherWay);
  if (result.passed) {
    addGoodResult(result.line);
  } else {
    addBadResult(result.line);
  }
}

// The string in each of these functions must equal the function field of its row in makeChecks;
// rename both together.
void testGrid() { recordByName("testGrid"); }
void testWeaponBlueEye() { recordByName("testWeaponBlueEye"); }
void testBombBlue() { recordByName("testBombBlue"); }
void testWaterObject() { recordByName("testWaterObject"); }
void testPlayer() { recordByName("testPlayer"); }
void testGrelk() { recordByName("testGrelk"); }
void testWeapon() { recordByName("testWeapon"); }
void testConstruction() { recordByName("testConstruction"); }
void testHeavyObject() { recordByName("testHeavyObject"); }
void testRobotMoving() { recordByName("testRobotMoving"); }
void testCorn() { recordByName("testCorn"); }

}  // namespace grelk
