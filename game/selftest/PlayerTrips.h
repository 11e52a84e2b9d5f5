#pragma once
// The world scenarios' trips: sending the player somewhere so that it stays
// there, and waiting for what the next step needs instead of pausing for a
// fixed time and hoping the world has caught up. Each wait takes the pause
// it stands for as its limit, so that a run is as short as the world allows
// and never longer than the pauses were:
//   - arrival: the chunk under the player and the one below it are loaded
//     and complete (asked through the Processing, as the player's body asks
//     before it wakes) and the player's body is back in the simulation;
//   - edits applied: the chunk worker has answered a question queued behind
//     every dig sent before the wait (it answers in order).
// A limit that passes is no failure: the scenario goes on, as after a pause.
//
// A move is checked once two World ticks have begun: the World thread
// reports each simulated body's position after its physics step, and by
// then no report read before the teleport can still arrive. A move that
// did not hold is a fault of the game (such a report must never undo a
// teleport) and goes into the bad results.
//
// Threads: the runner's own thread (ScenarioWorld.h); the answers arrive on
// the chunk worker and the World thread and are kept behind a lock.
#include "framework/math/GrelkVector.h"

namespace grelk {

struct Scenario;

// Teleports the player (Scenario::teleportPlayer) and checks that the move held.
void movePlayer(const Scenario& scenario, const framework::Vector4d& target);
// The same to where the player was created.
void movePlayerBack(const Scenario& scenario);

// Waits until the player has arrived where it stands (see above), at most
// pauseSeconds whole seconds; true when it has.
bool waitForArrival(const Scenario& scenario, int pauseSeconds);
// Waits until the digs sent so far have been applied, at most pauseSeconds
// whole seconds; true when they have.
bool waitForTerrainEdits(const Scenario& scenario, int pauseSeconds);

}  // namespace grelk
