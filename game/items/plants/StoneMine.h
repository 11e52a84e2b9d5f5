#pragma once
// A crafted stone mine. It produces stones only once a holder has let it go
// somewhere: each release restarts its producer at the place it now stands,
// so it never carries two of them. Felled, it gives its recipe back.
#include <memory>

#include "framework/messages/catalogue/HoldMessages.h"
#include "game/items/InventoryEntity.h"
#include "game/items/ItemParts.h"

namespace grelk {

class StoneMine : public InventoryEntity {
 public:
  explicit StoneMine(const framework::Vector4d& position);

  void onReleased(const framework::messages::ReleasedMessage& message);
  NodePtr getNode() const { return m_Node.get(); }

 private:
  void addComponents();

  itemparts::HeldNode m_Node;
};

std::shared_ptr<framework::Entity> createStoneMineEntity(const framework::Vector4d& position);

}  // namespace grelk
