#pragma once
// Sticks and metal pieces: items that lie in the world with a body of their
// mass, announce themselves to gathering creatures every 50 seconds, and can
// be picked up when they have mass (the entity instance an inventory slot
// keeps is made with mass 0 and never enters a world).
#include <atomic>
#include <memory>

#include "game/scene/NodeFactory.h"
#include "game/items/InventoryEntity.h"
#include "game/items/ItemParts.h"

namespace grelk {

class BuildingPiece : public InventoryEntity {
 public:
  BuildingPiece(const framework::Vector4d& position, std::int64_t itemType, const framework::Vector4d& scale,
                const framework::Vector4d& size, double mass,
                const std::shared_ptr<framework::Processing>& processing,
                const std::shared_ptr<framework::Model>& model);

  double getMass() const { return m_Mass.load(); }
  NodePtr getNode() const { return m_Node.get(); }

 private:
  void onInit();
  void onStart();

  std::atomic<double> m_Mass;
  itemparts::HeldNode m_Node;
};

}  // namespace grelk
