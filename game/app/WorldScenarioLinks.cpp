/*
 * Gives scenarios access to the running game through a weak World pointer, so holding these links
 * does not keep the World alive. Saving and loading are carried over to the World's worker, and
 * the caller waits for the answer.
 */
#include "game/app/WorldScenarioLinks.h"

#include "framework/Gamestate.h"
#include "framework/Worker.h"
#include "game/app/World.h"

namespace grelk {

WorldScenarioLinks::WorldScenarioLinks(std::weak_ptr<World> world) : m_World(std::move(world)) {}

ScenarioWorld::EntityPtr WorldScenarioLinks::player() const {
  // The game start publishes the current player here and replaces it with
  // the next game's.
  return Gamestate::exists() ? Gamestate::get().getPlayer() : nullptr;
}

std::shared_ptr<framework::Processing> WorldScenarioLinks::processing() const {
  const std::shared_ptr<World> world = m_World.lock();
  return world ? world->getMessageService() : nullptr;
}

void WorldScenarioLinks::addEntity(const EntityPtr& entity) {
  if (const std::shared_ptr<World> world = m_World.lock()) world->addEntity(entity);
}

bool WorldScenarioLinks::saveWorld() { return onWorldThread(&World::saveWorld); }

bool WorldScenarioLinks::loadWorld() { return onWorldThread(&World::loadWorld); }

bool WorldScenarioLinks::onWorldThread(bool (World::*call)()) {
  // This strong pointer keeps the World alive until the call has finished.
  const std::shared_ptr<World> world = m_World.lock();
  const std::shared_ptr<framework::Worker> worker = world ? world->getWorker() : nullptr;
  if (!worker) return false;
  bool result = false;
  // Capturing locals by reference relies on the wait: they must outlive the task.
  const bool ran = worker->invokeAndWait([&] { result = ((*world).*call)(); });
  // A call that never ran reports false, just like one that failed.
  return ran && result;
}

}  // namespace grelk
