/*
 * Builds a heavy item in two steps: the constructor only records the data and registers two hooks,
 * the init hook adds the node, the body and the selection, and the start hook sets shadows,
 * material and friction.
 */
#include "game/items/BoxInventory.h"

#include "framework/NodeComponent.h"
#include "game/entities/SceneType.h"
#include "game/scene/GameAssetHandles.h"
#include "game/items/ItemAssetHandles.h"
#include "game/items/ItemParts.h"
#include "game/items/SelectionHook.h"

namespace grelk {

namespace BoxInventory_cpp {
constexpr double kBoxMass = 300.0;
}  // namespace BoxInventory_cpp

BoxInventory::BoxInventory(const framework::Vector4d& position, const framework::Vector4d& scale,
                           const framework::Vector4d& size, std::int64_t itemType,
                           const std::shared_ptr<framework::Model>& model, std::uint32_t sceneType)
    : InventoryEntity(position, itemType, model, scale, size, nullptr) {
  // Must be set before the init hook runs, because onInit reads it to decide whether the item can
  // be picked up.
  setSceneType(sceneType);
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

void BoxInventory::onInit() {
  m_Node.set(itemparts::addNode(*this, getScale(), getModel()));
  itemparts::addBoxBody(*this, getSize(), BoxInventory_cpp::kBoxMass);
  addSelectable(*this, itemparts::meanOfSize(getSize()));
  if (getSceneType() == CIRCUIT_BOARD) itemparts::addPickable(*this);
}

void BoxInventory::onStart() {
  const NodePtr node = getNode();
  if (node) {
    node->setShadowMode(0, 2);
    const std::shared_ptr<const GameAssetHandles> handles = itemAssetHandles();
    // Without the asset handles the green board keeps the material its model came with.
    if (getItemType() == ITEM_GREEN_CIRCUIT_BOARD && handles)
      node->setMaterial(handles->materials.materialBoardCardGreen, 0);
  }
  // Outside the node test, so the friction is set even when there is no node.
  itemparts::setFriction(*this, 5.0);
}

}  // namespace grelk
