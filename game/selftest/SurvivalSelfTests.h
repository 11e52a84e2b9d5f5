#pragma once
// The survival scenarios of the self-tests: creatures put near the player
// must die, by falling out of the world or by damage, and the player's
// position must survive a save and a load of the running world.
//
// A death check adds its creature to the world, for the damage variants
// waits more than 10 whole seconds and deals it 1000 damage, then polls
// until the creature is dead (its component list empty) or its time-out
// has passed, and records "... bird died ..." or "... bird didn't die ...".
// The saving check saves, pushes the player up, waits (up to 50 s) until it
// has moved, loads the world again and compares the position with the one
// it saved.
//
// Threads: the runner's; the creatures live on the world's workers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
class Processing;
}  // namespace framework

namespace grelk {

struct DeathCheck {
  std::string function;
  // Makes the creature at the position (the game's Processing at hand).
  std::function<std::shared_ptr<framework::Entity>(const framework::Vector4d& position,
                                                   const std::shared_ptr<framework::Processing>& processing)>
      makeCreature;
  // Dropped below the player (at y = -10) instead of put beside it and hit.
  bool falls = false;
  long long timeoutSeconds = 0;  // "more than" this many whole seconds
  std::string diedLine;
  std::string didNotDieLine;
};

// The four, in the order of the list below.
const std::vector<DeathCheck>& deathChecks();
const DeathCheck* findDeathCheck(const std::string& function);
// Where a check puts its creature for a player at p.
framework::Vector4d deathCheckPlace(const DeathCheck& check, const framework::Vector4d& p);
// Runs the check on the world the runner was handed and records its line.
void runDeathCheck(const DeathCheck& check);

void testEnemyDiesFallingDown();
void testEnemyDiesWithDamage();
void testPlayerBirdDiesWithDamage();
void testPlayerBirdDiesFallingDown();
// The two robot-head checks, one after the other.
void runEnemyDeathTests();

void testPlayerSaving();

}  // namespace grelk
