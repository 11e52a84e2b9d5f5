#pragma once
// The built-in checks of the collision rules (game/physics/CollisionRules):
// each pins one scene type's behaviour down in concrete pairs. A check first
// asks about its forbidden partners (the first one that collides fails it),
// then, where it has them, about its required partners (at least one must
// collide; the first that does passes it). A subject and a partner collide
// when the rule holds in either direction.
//
// Each check appends exactly one line, to the good list or to the bad list
// (SelfTestResults.h). The lines are the game's own texts, Norwegian "FEIL"
// included; two checks report under "testWeaponBlueEye" (the blue eye and
// its blue bomb).
//
// The checks only read the constant collision table: any thread.
#include <string>
#include <vector>

namespace grelk {

// The collision question a check asks; the game's is canCollideEitherWay.
using CollisionRule = bool (*)(const int& a, const int& b);

struct CollisionCheck {
  std::string function;  // the check's own name, testBombBlue say
  int subject;
  std::vector<int> forbidden;  // in the order they are asked
  std::vector<int> required;   // none: passing the forbidden ones is enough
  std::string okLine;
  std::string collidingLine;     // a forbidden partner collides
  std::string notCollidingLine;  // no required partner collides
};

struct CollisionCheckResult {
  bool passed = false;
  std::string line;
};

// The eleven checks, testGrid first and testCorn last.
const std::vector<CollisionCheck>& collisionChecks();
// The check of that function name; null for an unknown name.
const CollisionCheck* findCollisionCheck(const std::string& function);

// The outcome of one check under a rule, nothing recorded.
CollisionCheckResult evaluateCollisionCheck(const CollisionCheck& check, CollisionRule rule);
// Evaluates the check under the game's rule and appends its line.
void recordCollisionCheck(const CollisionCheck& check);

void testGrid();
void testWeaponBlueEye();
void testBombBlue();
void testWaterObject();
void testPlayer();
void testGrelk();
void testWeapon();
void testConstruction();
void testHeavyObject();
void testRobotMoving();
void testCorn();

}  // namespace grelk
