#pragma once
// What the bird tests stand on: the behaviour components' fixture with the
// real Processing, the real physics world on its "World" worker and the
// program clock stood still, plus a player handed to the creatures' quarry
// for as long as the test runs.
#include <memory>

#include "components/BodyTestSupport.h"
#include "game/items/CreatureQuarry.h"

namespace bird_test {

using components_test::BodyFixture;
using components_test::BodyPtr;
using framework::Vector4d;

class BirdFixture : public BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    player = makeEntity(Vector4d(5.0, 20.0, 0.0, 0.0));
    player->setSceneType(2);
    addEntity(player);
    std::weak_ptr<framework::Entity> quarry = player;
    previousQuarry = grelk::setCreatureQuarry([quarry] { return quarry.lock(); });
  }
  void dropBodyHandles() override {
    grelk::setCreatureQuarry(previousQuarry);
    dropBirdHandles();
    player.reset();
  }
  // Fixtures keeping components or entities of their own let them go here.
  virtual void dropBirdHandles() {}

  // Sends the message from the physics thread, as the physics world sends
  // collisions and health reports, and waits until the handlers bound to
  // "ProcessingWorker" have had it.
  template <class M>
  void sendFromWorld(const std::shared_ptr<framework::Entity>& to, const M& message) {
    onWorld([&] { to->getDispatcher().send(message); });
    drain();
  }
  // Moves a plain entity (no body) as its body's report would.
  static void place(const std::shared_ptr<framework::Entity>& entity, const Vector4d& at) {
    entity->getDispatcher().send(framework::messages::PositionMessage(1.0, at));
  }

  std::shared_ptr<framework::Entity> player;
  grelk::CreatureQuarry previousQuarry;
};

}  // namespace bird_test
