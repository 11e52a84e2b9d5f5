#pragma once
// The world scenarios of the built-in self-tests that send the player to
// far islands and back, and dig slanted tunnels there. They are stress
// runs: each proves only that the game survives it, and records its OK line
// once its steps are done; a crash or a hang is the failure they expose.
//
// The pauses between the steps wait for what the next step needs (the
// player arrived, the digs applied; PlayerTrips.h), each at most as long as
// the scenario's pause there.
//
// Threads: the runner's own thread, while the World's workers run. Each
// runs as a Scenario (ScenarioSupport.h) on the world handed to the runner,
// holding the player for its whole run; without a world or a player it
// records the runner's "FEIL: no live world" line instead of its OK line.
#include <string>
#include <vector>

namespace grelk {

// A trip to an island and back: first settle where the player stands (at
// most settleSeconds), go to (x, 6, 0), stay until arrived (at most
// staySeconds), come back.
struct IslandTrip {
  std::string function;
  double x;
  int settleSeconds;
  int staySeconds;
  std::string okLine;
};

// A dig on an island and back: go to (x, 4, 0) and wait to arrive (at most
// arrivalSeconds); then steps i = 0 .. steps - 1, each from the player's
// position p read at its start, d = 0.25 i: radius 3 at (p.x, p.y - d, p.z),
// the second radius at (p.x + d, p.y - d, p.z), radius 2 at (p.x + d,
// p.y - d, p.z + d); wait for the digs (at most 10 s), come back and wait to
// arrive (at most returnSeconds).
struct IslandDig {
  std::string function;
  double x;
  int arrivalSeconds;
  int steps;
  double secondRadius;
  int returnSeconds;
  std::string okLine;
};

// In run order: islands 3, 4, 7, 8, 9, 10 and 11.
const std::vector<IslandTrip>& islandTrips();
// In run order: islands 3, 5, 6 and 7.
const std::vector<IslandDig>& islandDigs();

void runIslandTrip(const IslandTrip& trip);
void runIslandDig(const IslandDig& dig);

void testPositionToIsland3AndBack();
void testPositionToIsland4AndBack();
void testPositionToIsland7AndBack();
void testPositionToIsland8AndBack();
void testPositionToIsland9AndBack();
void testPositionToIsland10AndBack();
void testPositionToIsland11AndBack();

void testDigAtIsland3AndBack();
void testDigAtIsland5AndBack();
void testDigAtIsland6AndBack();
void testDigAtIsland7AndBack();

// Digs beside the start, goes to island 8 and digs under the player twice.
void testPositionToIsland8AndDig();

}  // namespace grelk
