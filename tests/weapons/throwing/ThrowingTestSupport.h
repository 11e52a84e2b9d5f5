#pragma once
// The weapons scene with a player in the game state that looks along a
// view the test chooses, for throwers that aim by the player.
#include <memory>

#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "game/items/PlayerAimPoint.h"
#include "weapons/WeaponsTestSupport.h"

namespace throwing_test {

using framework::Vector4d;

class ThrowingScene : public weapons_test::WeaponsScene {
 protected:
  void SetUp() override {
    WeaponsScene::SetUp();
    player = makeEntity(Vector4d(0.0, 10.0, 0.0, 0.0));
    grelk::Gamestate::get().setPlayer(player);
    grelk::setPlayerViewDirectionSource([this](const framework::Entity&) { return view; });
  }
  void dropBodyHandles() override {
    grelk::setPlayerViewDirectionSource(nullptr);
    grelk::Gamestate::get().setPlayer(nullptr);
    player.reset();
    WeaponsScene::dropBodyHandles();
  }

  std::shared_ptr<framework::Entity> player;
  Vector4d view{1.0, 0.0, 0.0, 0.0};  // read on the processing worker once set up
};

}  // namespace throwing_test
