#pragma once
// What the weapons tests stand on: the real physics world on a "World"
// worker, the real Processing, Graphics over Irrlicht's null driver on a GUI
// worker (so billboards, particle systems and model nodes are made), and the
// program clock stood still. Entities are brought up by real frames.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/BodyTestSupport.h"
#include "framework/Gamestate.h"
#include "game/items/InventoryFactory.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/weapons/explosions/GhostObject.h"
#include "graphics/NullDriverGraphics.h"
#include "tests/support/WaitFor.h"

namespace weapons_test {

using framework::Vector4d;

class WeaponsScene : public components_test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    grelk::InventoryFactory::registerItemTypes();
    scene.start(processing);
    // The Graphics set-up starts the program clock afresh.
    clock.set(kStart);
  }
  // The entities let go of their nodes before the scene goes.
  void dropBodyHandles() override {
    entities.clear();
    scene.stop();
  }

  // Adds the entity and runs frames until it has started (a model node is
  // built on the render worker first).
  void bringUp(const std::shared_ptr<framework::Entity>& entity) {
    processing->addEntity(entity);
    entities.push_back(entity);
    EXPECT_TRUE(testsupport::waitFor([&] {
      frame();
      drainWorld();
      return entity->getStage() == 2;
    })) << "the entity never started";
  }
  // Runs one frame at kStart + seconds and lets the render worker catch up.
  void frameAtSeconds(double seconds) {
    frameAt(seconds);
    scene.drain();
  }

  // The explosions in the processing's list (after the frame that added them).
  std::vector<std::shared_ptr<grelk::Explosion>> explosions() const {
    std::vector<std::shared_ptr<grelk::Explosion>> out;
    for (const auto& e : processing->getEntityList())
      if (auto x = std::dynamic_pointer_cast<grelk::Explosion>(e)) out.push_back(x);
    return out;
  }
  std::vector<std::shared_ptr<grelk::Explosion>> blasts() const {
    std::vector<std::shared_ptr<grelk::Explosion>> out;
    for (const auto& x : explosions())
      if (x->isBlast()) out.push_back(x);
    return out;
  }
  std::vector<std::shared_ptr<grelk::GhostObject>> ghosts() const {
    std::vector<std::shared_ptr<grelk::GhostObject>> out;
    for (const auto& e : processing->getEntityList())
      if (auto g = std::dynamic_pointer_cast<grelk::GhostObject>(e)) out.push_back(g);
    return out;
  }
  template <class T>
  static std::size_t componentsOf(const framework::Entity& entity) {
    std::size_t n = 0;
    for (const auto& c : entity.getComponents())
      if (std::dynamic_pointer_cast<T>(c)) ++n;
    return n;
  }

  tarvok_test::NullDriverGraphics scene;
};

}  // namespace weapons_test
