#pragma once
// The stand-in player of the whole-world scenarios: an entity of the
// player's scene type (only the player picks things up on contact, and the
// creatures hunt it), left out of the world's saving (the player has a file
// of its own), with a 10-slot inventory and a static box body that falling
// items, shots and bombs meet. Each scenario adds its own parts in
// addOwnParts(), which runs at init between the inventory and the body.
//
// Threads: init runs on "ProcessingWorker"; moveTo may be called from the
// test's thread (the body is placed on the physics thread).
#include <cstdint>
#include <memory>

#include "framework/Entity.h"
#include "framework/PhysicsComponent.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/physics/BodyCreation.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"

namespace apptest {

class StandInPlayerEntity : public framework::Entity {
 public:
  static constexpr std::uint32_t kSlots = 10;

  StandInPlayerEntity(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
                      const framework::Vector4d& bodySize)
      : Entity(position, processing), m_BodySize(bodySize) {
    setSceneType(grelk::PLAYER);
    setExcluded(true);
    // A plain pointer: the hook list belongs to this entity and dies with it.
    getHooks().addInitHook([this] { onInit(); });
  }

  std::shared_ptr<grelk::InventoryComponent> inventory() const { return getComponent<grelk::InventoryComponent>(); }
  std::uint32_t count(grelk::InventoryItemType type) const {
    const auto held = inventory();
    return held ? held->getInventoryData()->countOfType(type) : 0u;
  }
  void moveTo(const framework::Vector4d& at) { sendMessage(framework::messages::PlaceBodyMessage(1.0, at)); }

 protected:
  virtual void addOwnParts() {}

 private:
  void onInit() {
    addComponent(std::make_shared<grelk::InventoryComponent>(kSlots, getSelf()));
    addOwnParts();
    addComponent(createBoxPhysics(getPosition(), m_BodySize, 0.0, 1, 1));
  }

  const framework::Vector4d m_BodySize;
};

}  // namespace apptest
