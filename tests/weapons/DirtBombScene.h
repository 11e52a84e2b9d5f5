#pragma once
// The weapons scene with every kind of entity of the game installed (the
// bombs made by their real makers), and a world saver over them, for tests
// of dirt bombs that are saved and come back.
#include <optional>

#include "game/app/GameContent.h"
#include "game/saving/EntityRecord.h"
#include "weapons/WeaponsTestSupport.h"

namespace weapons_test {

class DirtBombScene : public WeaponsScene {
 protected:
  void SetUp() override {
    WeaponsScene::SetUp();
    content.emplace();
  }
  void dropBodyHandles() override {
    content.reset();
    WeaponsScene::dropBodyHandles();
  }

  // The game's kinds, saved and loaded as the game does.
  std::optional<grelk::GameContent> content;
  grelk::WorldSave saver{false};
};

}  // namespace weapons_test
