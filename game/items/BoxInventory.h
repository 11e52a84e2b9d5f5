#pragma once
// The wooden box and the circuit boards: heavy items (mass 300) that lie
// where they are put. The boards can be picked up, the box cannot; the green
// board is the red board's model in the green material.
#include <memory>

#include "game/scene/NodeFactory.h"
#include "game/items/InventoryEntity.h"
#include "game/items/ItemParts.h"

namespace grelk {

class BoxInventory : public InventoryEntity {
 public:
  // The processing is set when the entity is added to the world.
  BoxInventory(const framework::Vector4d& position, const framework::Vector4d& scale,
               const framework::Vector4d& size, std::int64_t itemType,
               const std::shared_ptr<framework::Model>& model, std::uint32_t sceneType);

  NodePtr getNode() const { return m_Node.get(); }

 private:
  void onInit();
  void onStart();

  itemparts::HeldNode m_Node;
};

}  // namespace grelk
