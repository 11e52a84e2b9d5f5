/*
 * Builds a stone mine that stays idle until it is released. The init hook attaches the node, the
 * body and the component for the recipe's resources, and subscribes to the release message. Each
 * release then swaps any old producer for a new one, bound to the mine's position at that moment.
 */
#include "game/items/plants/StoneMine.h"

#include "framework/NodeComponent.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/production/ProduceItemsComponent.h"
#include "game/items/production/RestResourcesComponent.h"

namespace grelk {

namespace stonemine {
const framework::Vector4d kUnit(1.0, 1.0, 1.0, 0.0);
const framework::Vector4d kScale(0.5, 0.5, 0.5, 0.0);
const framework::Vector4d kBox(1.3, 1.0, 1.2, 0.0);
// A mine released at (10, 0, 10) puts its stones at (10, 0, 9.5).
const framework::Vector4d kOutput(0.0, 0.0, -0.5, 0.0);
constexpr double kStoneInterval = 30.0;
// Becomes the mass of each stone; being above 0, it lets the stone be picked up.
constexpr double kStoneValue = 5.0;
}  // namespace stonemine

StoneMine::StoneMine(const framework::Vector4d& position)
    : InventoryEntity(position, ITEM_STONE_MINE, itemparts::modelOf(&ModelTable::modelStoneMine, assets::meshStoneMine),
                      stonemine::kUnit, stonemine::kUnit, nullptr) {
  // A plain pointer: the hook list and the dispatcher belong to this entity.
  getHooks().addInitHook([this] { addComponents(); });
}

void StoneMine::addComponents() {
  m_Node.set(itemparts::addNode(*this, stonemine::kScale, getModel()));
  itemparts::addBoxBody(*this, stonemine::kBox, 0.0);
  addComponent(std::make_shared<RestResourcesComponent>(getSelf(), ITEM_STONE_MINE));
  setSceneType(STONE_MINE);
  // No producer is added during init, so without this subscription the mine would never make a
  // stone.
  connect<framework::messages::ReleasedMessage>(
      [this](const framework::messages::ReleasedMessage& m) { onReleased(m); });
}

void StoneMine::onReleased(const framework::messages::ReleasedMessage&) {
  // A producer's output point cannot be changed, so the old one has to go; otherwise a mine
  // released twice would also go on producing at its first place.
  for (const auto& component : getComponents())
    if (std::dynamic_pointer_cast<ProduceItemsComponent>(component)) removeComponent(component);
  // The new producer starts its timer afresh: releasing the mine again after 20 seconds discards
  // them, and the next request comes 31 seconds after the new release.
  addComponent(std::make_shared<ProduceItemsComponent>(getSelf(), ITEM_STONE, getPosition() + stonemine::kOutput,
                                                       stonemine::kStoneInterval, stonemine::kStoneValue));
}

std::shared_ptr<framework::Entity> createStoneMineEntity(const framework::Vector4d& position) {
  return std::make_shared<StoneMine>(position);
}

}  // namespace grelk
