#pragma once
// One end of a bridge (item type 10): a small static post. When the player
// lets go of it (the inventory forwards the let-go, message 62, to the
// post), it announces itself to the whole processing (65), and the player's
// BridgeBuildComponent pairs it with the next one.
#include <memory>

#include "game/items/InventoryEntity.h"
#include "game/items/ItemParts.h"

namespace grelk {

class BridgeStart : public InventoryEntity {
 public:
  BridgeStart(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing);

  NodePtr getNode() const { return m_Node.get(); }
  void onPlaced();

 private:
  void addComponents();
  void onStart();

  itemparts::HeldNode m_Node;
};

std::shared_ptr<framework::Entity> createBridgeStartEntity(const framework::Vector4d& position);

}  // namespace grelk
