#pragma once
// The hand-tool tests: the plant tests' world (a started processing with the
// program clock stood still, the real Physics container, the item registry,
// a player entity in the game state) with the tools' creators registered,
// the real selection highlight, and a holder handed to every tool that
// counts the drill's two terrain edits instead of carrying them out.
#include <atomic>
#include <memory>

#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/items/PlayerAimPoint.h"
#include "game/items/RegisterItems.h"
#include "game/items/SelectionHook.h"
#include "game/player/SelectableWithRaycastComponent.h"
#include "game/weapons/tools/RegisterTools.h"
#include "game/weapons/tools/ToolHolder.h"
#include "game/weapons/tools/ToolKinds.h"
#include "game/weapons/tools/WeaponTool.h"
#include "tests/items/plants/PlantsTestSupport.h"

namespace toolstest {

using components_test::expectVector;
using framework::Vector4d;
namespace fm = framework::messages;

class ToolFixture : public plantstest::PlantsFixture {
 protected:
  void beforeStart() override {
    plantstest::PlantsFixture::beforeStart();
    grelk::setSelectableMaker([](const std::shared_ptr<framework::Entity>& owner, double size,
                                 const framework::Vector4d& offset) {
      return std::make_shared<grelk::SelectableWithRaycastComponent>(owner, size, offset);
    });
    grelk::setPlayerViewDirectionSource([this](const framework::Entity&) { return view; });
  }
  std::shared_ptr<const grelk::EntityKinds> makeKinds() const override {
    return grelk::makeEntityKinds({&grelk::registerItemKinds, &grelk::registerPlantKinds, &grelk::registerToolKinds});
  }
  void dropHandles() override {
    grelk::setPlayerViewDirectionSource(nullptr);
    grelk::setSelectableMaker(nullptr);
    plantstest::PlantsFixture::dropHandles();
  }

  // The tool made by the creator, in the world and started.
  std::shared_ptr<grelk::WeaponTool> addTool(
      std::shared_ptr<grelk::WeaponTool> (*create)(const Vector4d&), const Vector4d& at = Vector4d(3.0, 5.0, 3.0, 0.0)) {
    std::shared_ptr<grelk::WeaponTool> tool = create(at);
    tool->setHolder(edits);
    log.watch<fm::SoundMessage>(tool, "tool");
    log.watch<fm::PlaceBodyMessage>(tool, "tool");
    log.watch<fm::ReleasedMessage>(tool, "tool");
    log.watch<fm::DeactivateBodyMessage>(tool, "tool");
    addEntity(tool);
    return tool;
  }
  // Sets the program clock to so many whole milliseconds after the start.
  void atMilliseconds(int ms) { clock.set(kStart + ms / 1000.0); }

  // The holder of every tool the fixture adds.
  struct EditCounts : grelk::ToolHolder {
    void editTerrainAtAimPoint() override { ++atAim; }
    void editTerrainAtHitPoint() override { ++atHit; }
    std::atomic<int> atAim{0};
    std::atomic<int> atHit{0};
  };
  std::shared_ptr<EditCounts> edits = std::make_shared<EditCounts>();
  Vector4d view{0.0, 0.0, 1.0, 0.0};
};

}  // namespace toolstest
