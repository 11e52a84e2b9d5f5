#pragma once
// What the grelk tests stand on: the weapons scene (the real physics world,
// Processing and null-driver Graphics, the program clock set by the test,
// the item types registered, the explosions a test looks for), every terrain chunk answering ready (so dynamic
// bodies move from their first step), a static slab whose top is y = 0 far
// below the test's grelks unless a test puts them on it, and the player the
// grelks hunt: a real `grelk::Player` object that stands where the test puts
// it, handed to the creatures through their quarry source. It is never
// added to the world: only its place and its class matter to the grelks.
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/items/CreatureQuarry.h"
#include "game/player/Player.h"
#include "weapons/WeaponsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace grelkstest {

using framework::Vector4d;
namespace m = framework::messages;

// A player whose place the test sets.
class HuntedPlayer : public grelk::Player {
 public:
  HuntedPlayer(const Vector4d& at, const std::string& file) : grelk::Player(at, 90.0, nullptr, file) {}
  void moveTo(const Vector4d& at) { handlePositionMessage(m::PositionMessage(1.0, at)); }
};

class GrelkScene : public weapons_test::WeaponsScene {
 protected:
  // Far from every grelk of the tests: nothing detects it there.
  static inline const Vector4d kFarAway{500.0, 0.0, 500.0, 0.0};

  void SetUp() override {
    WeaponsScene::SetUp();
    hunted = std::make_shared<HuntedPlayer>(kFarAway, folder / "player.dat");
    std::weak_ptr<HuntedPlayer> weak = hunted;
    quarryBefore = grelk::setCreatureQuarry([weak]() -> std::shared_ptr<framework::Entity> { return weak.lock(); });
    const std::weak_ptr<framework::Processing> bus = processing;
    readyAnswer = processing->getDispatcher().connect<m::IsChunkReadyMessage>([bus](const m::IsChunkReadyMessage& q) {
      if (const auto p = bus.lock()) p->send(m::ChunkIsReadyMessage(q.getIndex()));
    });
    ground = addBodyEntity(Vector4d(), 1, slab(0.0, 400.0));
  }
  void dropBodyHandles() override {
    readyAnswer.disconnect();
    grelk::setCreatureQuarry(quarryBefore);
    ground.reset();
    WeaponsScene::dropBodyHandles();
    hunted.reset();
  }

  // Adds the grelk and runs frames until it has started.
  template <class T>
  std::shared_ptr<T> bring(const std::shared_ptr<T>& grelk) {
    bringUp(grelk);
    return grelk;
  }
  // A health report of the value sent from this thread, as the physics step
  // sends them; handled on "ProcessingWorker" once drained.
  static void report(const std::shared_ptr<framework::Entity>& entity, double health, double full) {
    entity->sendMessage(m::HealthReportMessage(health, full));
  }

  // The blasts standing at the position (the secondary sprites and smoke
  // have no blast flag).
  std::size_t blastsAt(const Vector4d& at) const {
    std::size_t n = 0;
    for (const auto& x : blasts())
      if (x->getPosition().distance(at) < 1e-9) ++n;
    return n;
  }

  testsupport::TempFolder folder{"tarvok-grelks"};
  std::shared_ptr<HuntedPlayer> hunted;
  grelk::CreatureQuarry quarryBefore;
  boost::signals2::connection readyAnswer;
  std::shared_ptr<framework::Entity> ground;
};

}  // namespace grelkstest
