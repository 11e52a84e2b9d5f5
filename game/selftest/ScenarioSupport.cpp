/*
 * Gives the scenarios their clock, their waits and their ways to act on the player and the world.
 * runScenario fetches the installed world and its player once and passes both to the steps as a
 * Scenario, whose methods send messages to the player or through the Processing. The waits compare
 * whole seconds with a limit and leave the pausing to the ScenarioWorld, which can replace it.
 */
#include "game/selftest/ScenarioSupport.h"

#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/player/Player.h"
#include "game/selftest/SelfTestResults.h"

namespace grelk {

double scenarioClockReading() { return framework::readClockSource(); }

long long wholeSecondsSince(double startReading) {
  const double passed = scenarioClockReading() - startReading;
  // A start reading ahead of the clock gives 0 rather than a negative number; 3.9 seconds passed
  // give 3.
  return passed > 0.0 ? static_cast<long long>(passed) : 0;
}

bool isDead(const framework::Entity& entity) {
  // getComponents copies the list under the entity's component lock.
  return entity.getComponents().empty();
}

bool pollUntil(ScenarioWorld& world, const std::function<bool()>& condition, long long limitSeconds) {
  const double start = scenarioClockReading();
  while (true) {
    // The condition is looked at before the time, so it gets at least one look; with a limit of 0
    // it is still polled until a full second has passed.
    if (condition()) return true;
    if (wholeSecondsSince(start) > limitSeconds) return false;
    world.pausePolling();
  }
}

void waitMoreThanSeconds(ScenarioWorld& world, long long seconds) {
  const double start = scenarioClockReading();
  while (wholeSecondsSince(start) <= seconds) world.sleepSeconds(1);
}

framework::Vector4d Scenario::playerPosition() const { return player->getPosition(); }

void Scenario::sendToPlayer(const framework::messages::Message_base& message) const { player->sendMessage(message); }

void Scenario::teleportPlayer(const framework::Vector4d& target) const {
  const framework::Vector4d place(target.x, target.y, target.z, 0.0);
  if (const auto asPlayer = std::dynamic_pointer_cast<Player>(player)) {
    asPlayer->teleport(place);
  } else {
    // A stand-in player (a test's) moves by the plain position message.
    player->sendMessage(framework::messages::PositionMessage(1.0, place));
  }
}

void Scenario::teleportPlayerBack() const {
  const auto asPlayer = std::dynamic_pointer_cast<Player>(player);
  teleportPlayer(asPlayer ? asPlayer->getStartPosition() : framework::Vector4d());
}

void Scenario::dig(double radius, const framework::Vector4d& centre) const {
  if (const std::shared_ptr<framework::Processing> processing = world.processing()) {
    processing->send(framework::messages::DigCraterMessage(radius, centre));
  }
}

void runScenario(const std::string& name, const std::function<void(const Scenario&)>& steps) {
  // Held for the whole call, since the Scenario below keeps only a plain reference to the world.
  const std::shared_ptr<ScenarioWorld> world = currentScenarioWorld();
  std::shared_ptr<framework::Entity> player = world ? world->player() : nullptr;
  if (!player) {
    addBadResult(name + " FEIL: no live world");
    return;
  }
  steps(Scenario{*world, std::move(player)});
}

}  // namespace grelk
