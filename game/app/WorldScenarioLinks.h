#pragma once
// The running World as the scenario self-tests reach it: its player, its
// Processing, adding entities, and saving and loading on the World's thread.
// Handed to the self-test runner by the program or test that starts it;
// nothing in the game does.
//
// Threads: any but the World's worker (saving and loading wait for it).
#include <memory>

#include "game/selftest/ScenarioWorld.h"

namespace grelk {

class World;

class WorldScenarioLinks : public ScenarioWorld {
 public:
  explicit WorldScenarioLinks(std::weak_ptr<World> world);

  EntityPtr player() const override;
  std::shared_ptr<framework::Processing> processing() const override;
  void addEntity(const EntityPtr& entity) override;
  bool saveWorld() override;
  bool loadWorld() override;

 private:
  // Runs the call on the World's thread and waits for it; false when the
  // World is gone or its worker has stopped.
  bool onWorldThread(bool (World::*call)());

  std::weak_ptr<World> m_World;
};

}  // namespace grelk
