#pragma once
// The conventions every scenario self-test shares:
//
// - The player: a scenario takes the running game's player once, at its
//   start, and holds that shared reference for its whole run
//   (runScenario below), so a player replaced meanwhile stays alive for it.
// - Time: the program clock's source, in whole seconds. A time-out compares
//   the whole seconds since the wait began with its limit: "more than 10
//   seconds" therefore means at least 11. The source is read directly, not
//   the game time, because loading a world moves the game time's start.
// - Waiting: on the runner's own thread, by sleeping whole seconds or by
//   polling with a short pause (ScenarioWorld::pausePolling), never in a
//   loop that takes a core from the world being waited for.
// - Dead: an entity whose component list is empty, read under the entity's
//   component lock. Shutdown empties the list, and an entity that falls out
//   of the world removes itself and is shut down.
// - Moving the player: teleport (a target's w is set to 0), and back to
//   the position the player was created at.
//
// Threads: the runner's (see ScenarioWorld.h).
#include <functional>
#include <memory>
#include <string>

#include "framework/math/GrelkVector.h"
#include "game/selftest/ScenarioWorld.h"

namespace framework {
class Entity;
namespace messages {
class Message_base;
}
}  // namespace framework

namespace grelk {

// A reading of the program clock's source, in seconds.
double scenarioClockReading();
// The whole seconds (truncated) since a reading.
long long wholeSecondsSince(double startReading);

// An entity with no components left (read under its component lock).
bool isDead(const framework::Entity& entity);

// Looks at the condition until it holds (true) or more than limitSeconds
// whole seconds have passed since the call (false), pausing between looks.
bool pollUntil(ScenarioWorld& world, const std::function<bool()>& condition, long long limitSeconds);
// Sleeps whole seconds until more than the given whole seconds have passed
// since the call.
void waitMoreThanSeconds(ScenarioWorld& world, long long seconds);

// What one scenario works with: the world it was handed and the player it
// holds for its whole run.
struct Scenario {
  ScenarioWorld& world;
  std::shared_ptr<framework::Entity> player;

  framework::Vector4d playerPosition() const;
  // On the player's own dispatcher.
  void sendToPlayer(const framework::messages::Message_base& message) const;
  // The player's teleport; the target's w is set to 0.
  void teleportPlayer(const framework::Vector4d& target) const;
  // To the position the player was created at.
  void teleportPlayerBack() const;
  // The grid's dig message (a crater of the radius at the centre), through
  // the game's Processing.
  void dig(double radius, const framework::Vector4d& centre) const;
  void sleepSeconds(int seconds) const { world.sleepSeconds(seconds); }
};

// Runs the scenario on the world the runner was handed, with the running
// game's player. Without a world or a player, the scenario cannot run: its
// name goes into the bad list with "FEIL: no live world" instead.
void runScenario(const std::string& name, const std::function<void(const Scenario&)>& steps);

}  // namespace grelk
