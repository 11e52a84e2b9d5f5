#pragma once
// An inventory component on a started processing, with its owner brought up
// by a real entity frame, and a log of what the owner, the item and the bus
// hear. The hold components are not here: the tests check the requests sent
// to them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Gamestate.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/RegisterItems.h"
#include "game/saving/EntityKinds.h"
#include "tests/components/ComponentTestSupport.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/WaitFor.h"

namespace itemstest {

using namespace grelk;
namespace fm = framework::messages;
using EntityPtr = std::shared_ptr<framework::Entity>;
using framework::Vector4d;

// A scene type that is neither the player nor anything pickable: the
// catapult's and the storehouse's inventories behave alike on contact.
constexpr std::uint32_t kOtherOwner = 3;

class InventoryComponentFixture : public components_test::ComponentFixture {
 protected:
  void SetUp() override {
    ComponentFixture::SetUp();
    installKinds({});
    InventoryFactory::registerItemTypes();
    Gamestate::get().setProcessing(processing);
  }
  void dropHandles() override {
    Gamestate::get().setPlayer(nullptr);
    Gamestate::get().setProcessing(nullptr);
    kinds.reset();
    inventory.reset();
    owner.reset();
  }

  // The plain items' kinds and the test's own, installed until the test ends.
  void installKinds(std::vector<KindRegistration> own) {
    kinds.reset();
    own.insert(own.begin(), &registerItemKinds);
    kinds.emplace(makeEntityKinds(own));
  }

  // An owner of the scene type with an inventory of the slots, brought up
  // by a frame. The player's also becomes the game state's player.
  void makeOwner(std::uint32_t sceneType, int slots) {
    owner = makeEntity();
    owner->setSceneType(sceneType);
    inventory = std::make_shared<InventoryComponent>(slots, owner);
    owner->addComponent(inventory);
    if (sceneType == PLAYER) Gamestate::get().setPlayer(owner);
    watchOwner();
    addEntity(owner);
  }
  void watchOwner() {
    log.watchEach<InventoryTotalMessage, fm::SoundMessage, fm::ReleaseObjectIdMessage, fm::HoldEntityMessage,
                  fm::HoldWeaponMessage, fm::ThrowHeldMessage, fm::DeactivateAllToolsMessage, fm::SelectSlotMessage>(
        owner, "owner");
    log.watch<fm::SelectedSlotMessage>(processing->getDispatcher(), "bus");
  }
  // An item lying in the world, as a producer makes it.
  EntityPtr addLooseItem(InventoryItemType type) {
    EntityPtr item = InventoryFactory::createEntity(type, 10.0, Vector4d(1.0, 0.0, 0.0));
    EXPECT_TRUE(item);
    log.watch<TakenIntoInventoryMessage>(item, "item");
    addEntity(item);
    return item;
  }
  void touch(const EntityPtr& other) { owner->sendMessage(fm::CollisionMessage(other)); }
  void select(std::int32_t slot) { owner->sendMessage(fm::SelectSlotMessage(static_cast<std::uint32_t>(slot))); }
  std::vector<std::int32_t> selectedIndices() const {
    std::vector<std::int32_t> out;
    for (const auto& m : log.of<fm::SelectedSlotMessage>("bus")) out.push_back(m.getSignedId());
    return out;
  }
  std::vector<std::int32_t> totals() const {
    std::vector<std::int32_t> out;
    for (const auto& m : log.of<InventoryTotalMessage>("owner")) out.push_back(m.getCount());
    return out;
  }
  // Removed from the processing: shut down, so no component is left.
  bool gone(const EntityPtr& entity) {
    return testsupport::waitFor([&] {
      drain();
      return entity->getComponents().empty() && !listed(entity);
    });
  }

  EntityPtr owner;
  std::shared_ptr<InventoryComponent> inventory;
  std::optional<InstalledEntityKinds> kinds;
};

}  // namespace itemstest
