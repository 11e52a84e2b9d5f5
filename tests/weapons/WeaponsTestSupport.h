#pragma once
// What the weapons tests stand on: the real physics world, Processing and
// null-driver Graphics (billboards, particle systems and model nodes are
// made), the program clock stood still, and the explosions a test looks for.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/Gamestate.h"
#include "game/items/InventoryFactory.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/weapons/explosions/GhostObject.h"
#include "graphics/NullDriverBodyFixture.h"

namespace weapons_test {

using framework::Vector4d;

class WeaponsScene : public tarvok_test::NullDriverBodyFixture {
 protected:
  void SetUp() override {
    NullDriverBodyFixture::SetUp();
    grelk::InventoryFactory::registerItemTypes();
  }
  // Runs one frame at kStart + seconds and lets the render worker catch up.
  void frameAtSeconds(double seconds) {
    frameAt(seconds);
    scene.drain();
  }

  // The entities of class T in the processing's list (after the frame that
  // added them).
  template <class T>
  std::vector<std::shared_ptr<T>> entitiesOf() const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& e : processing->getEntityList())
      if (auto typed = std::dynamic_pointer_cast<T>(e)) out.push_back(typed);
    return out;
  }
  std::vector<std::shared_ptr<grelk::Explosion>> explosions() const { return entitiesOf<grelk::Explosion>(); }
  std::vector<std::shared_ptr<grelk::Explosion>> blasts() const {
    std::vector<std::shared_ptr<grelk::Explosion>> out;
    for (const auto& x : explosions())
      if (x->isBlast()) out.push_back(x);
    return out;
  }
  std::vector<std::shared_ptr<grelk::GhostObject>> ghosts() const { return entitiesOf<grelk::GhostObject>(); }
  template <class T>
  static std::size_t componentsOf(const framework::Entity& entity) {
    std::size_t n = 0;
    for (const auto& c : entity.getComponents())
      if (std::dynamic_pointer_cast<T>(c)) ++n;
    return n;
  }
};

}  // namespace weapons_test
