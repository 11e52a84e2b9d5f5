#pragma once
// Scenarios of the self-tests that put the world under stress around the
// player: buddies that must follow it through two teleports (the buddy count
// must not change), and explosions set off on island 4 while the player
// digs there (proves only that the game survives it; its OK line is
// recorded once its steps are done).
//
// Threads: the runner's.
#include <memory>
#include <string>

namespace framework {
class Entity;
}

namespace grelk {

struct Scenario;

// Puts a buddy beside the player (as the inventory's buddy item makes it)
// and has the player use its tool once.
void spawnTestBuddy(const Scenario& scenario);

// "Teleport: buddies misssing! Must be [expected],  but got: [now]".
std::string missingBuddiesLine(int expected, int now);

void testBuddies();
void testExplodeAtIsland4AndBack();

}  // namespace grelk
