/*
 * Sends the player to far islands and digs there, with the trips and the digs kept as table rows
 * and one routine for each kind. The named tests only pick a row by index; the last scenario is
 * written out step by step. A scenario moves the player, waits for the arrival, lets its digs be
 * applied if it has any, brings the player back and records its OK line. No outcome of a wait is
 * looked at here, so a pause that runs out does not become a bad result.
 */
#include "game/selftest/WorldScenarioSelfTests.h"

#include <chrono>
#include <thread>

#include "game/selftest/PlayerTrips.h"
#include "game/selftest/ScenarioSupport.h"
#include "game/selftest/SelfTestResults.h"

namespace grelk {

namespace {

using framework::Vector4d;

// The digs of a step are a millisecond apart, so that the chunk worker
// takes them in turns with its other work instead of all at once.
constexpr std::chrono::milliseconds kDigPace{1};
// An upper limit for the wait after the last step of a dig, not a fixed pause.
constexpr int kDigsAppliedSeconds = 10;

Vector4d shifted(const Vector4d& p, double dx, double dy, double dz) {
  return Vector4d(p.x + dx, p.y + dy, p.z + dz, p.w);
}

}  // namespace

// Row order is what the test functions index by. The last two rows go to the same x and differ
// only in how long they stay, at most 5 and 3 seconds.
const std::vector<IslandTrip>& islandTrips() {
  static const std::vector<IslandTrip> trips = {
      {"testPositionToIsland3AndBack", 96.0, 0, 2, "testPositionToIsland3AndBack OK"},
      {"testPositionToIsland4AndBack", 160.0, 1, 2, "testPositionToIsland4AndBack OK"},
      {"testPositionToIsland7AndBack", 432.0, 1, 2, "testPositionToIsland7AndBack OK"},
      {"testPositionToIsland8AndBack", 560.0, 1, 3, "testPositionToIsland8AndBack OK"},
      {"testPositionToIsland9AndBack", 688.0, 0, 5, "testPositionToIsland9AndBack OK"},
      {"testPositionToIsland10AndBack", 816.0, 0, 5, "testPositionToIsland10AndBack OK"},
      {"testPositionToIsland11AndBack", 816.0, 0, 3, "testPositionToIsland11AndBack OK"},
  };
  return trips;
}

const std::vector<IslandDig>& islandDigs() {
  static const std::vector<IslandDig> digs = {
      {"testDigAtIsland3AndBack", 96.0, 5, 50, 2.0, 5, "testDigAtIsland3AndBack OK"},
      {"testDigAtIsland5AndBack", 240.0, 20, 100, 2.0, 2, "testDigAtIsland5AndBack OK"},
      {"testDigAtIsland6AndBack", 320.0, 20, 70, 5.0, 2, "testDigAtIsland6AndBack OK"},
      {"testDigAtIsland7AndBack", 1312.0 / 3.0, 20, 100, 5.0, 2, "testDigAtIsland7AndBack OK"},
  };
  return digs;
}

// A row with 0 settle seconds leaves at once. Unlike a dig, a trip does not wait for the arrival
// after the way back.
void runIslandTrip(const IslandTrip& trip) {
  runScenario(trip.function, [&trip](const Scenario& s) {
    if (trip.settleSeconds > 0) waitForArrival(s, trip.settleSeconds);
    movePlayer(s, Vector4d(trip.x, 6.0, 0.0, 0.0));
    waitForArrival(s, trip.staySeconds);
    movePlayerBack(s);
    addGoodResult(trip.okLine);
  });
}

void runIslandDig(const IslandDig& dig) {
  runScenario(dig.function, [&dig](const Scenario& s) {
    movePlayer(s, Vector4d(dig.x, 4.0, 0.0, 0.0));
    waitForArrival(s, dig.arrivalSeconds);
    // Each step a little deeper and further along x and z: a slanted tunnel
    // down from where the player stands.
    for (int i = 0; i < dig.steps; ++i) {
      // With 50 steps d runs from 0 to 12.25, with 100 steps to 24.75.
      const double d = 0.25 * i;
      // Read anew in each step: if the player sinks into the fresh hole, the next digs start from
      // its new height, so the tunnel can end deeper than d alone gives.
      const Vector4d p = s.playerPosition();
      s.dig(3.0, shifted(p, 0.0, -d, 0.0));
      std::this_thread::sleep_for(kDigPace);
      s.dig(dig.secondRadius, shifted(p, d, -d, 0.0));
      s.dig(2.0, shifted(p, d, -d, d));
      std::this_thread::sleep_for(kDigPace);
    }
    // Has to come before the way back: a dig where no chunk is loaded changes nothing, so the
    // player stays until the edits are in.
    waitForTerrainEdits(s, kDigsAppliedSeconds);
    movePlayerBack(s);
    waitForArrival(s, dig.returnSeconds);
    addGoodResult(dig.okLine);
  });
}

namespace {

// at() throws on an index outside the table instead of reading past its end.
void runTrip(std::size_t index) { runIslandTrip(islandTrips().at(index)); }
void runDig(std::size_t index) { runIslandDig(islandDigs().at(index)); }

}  // namespace

// The numbers passed here are row positions, not island numbers: the trips skip islands 5 and 6,
// so row 2 is island 7.
void testPositionToIsland3AndBack() { runTrip(0); }
void testPositionToIsland4AndBack() { runTrip(1); }
void testPositionToIsland7AndBack() { runTrip(2); }
void testPositionToIsland8AndBack() { runTrip(3); }
void testPositionToIsland9AndBack() { runTrip(4); }
void testPositionToIsland10AndBack() { runTrip(5); }
void testPositionToIsland11AndBack() { runTrip(6); }

void testDigAtIsland3AndBack() { runDig(0); }
void testDigAtIsland5AndBack() { runDig(1); }
void testDigAtIsland6AndBack() { runDig(2); }
void testDigAtIsland7AndBack() { runDig(3); }

void testPositionToIsland8AndDig() {
  runScenario("testPositionToIsland8AndDig", [](const Scenario& s) {
    waitForArrival(s, 5);
    s.dig(5.0, shifted(s.playerPosition(), 0.0, -2.0, 0.0));
    // Far from the player, where no chunk is loaded: the grid changes nothing.
    s.dig(5.0, Vector4d(560.0, 0.0, 0.0, 0.0));
    waitForTerrainEdits(s, 2);
    movePlayer(s, Vector4d(560.0, 6.0, 0.0, 0.0));
    waitForArrival(s, 2);
    s.dig(5.0, shifted(s.playerPosition(), 0.0, -1.0, 0.0));
    waitForTerrainEdits(s, 5);
    // The position is read again, as the first dig may have let the player drop. For a player
    // still at y = 6 the two digs are centred at y = 5 and y = 1, so with radius 5 they overlap.
    s.dig(5.0, shifted(s.playerPosition(), 0.0, -5.0, 0.0));
    waitForTerrainEdits(s, 2);
    movePlayerBack(s);
    addGoodResult("testPositionToIsland8AndDig OK");
  });
}

}  // namespace grelk
