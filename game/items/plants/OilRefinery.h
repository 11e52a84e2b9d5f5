#pragma once
// A crafted oil refinery: it produces fuel barrels and, felled, gives its
// recipe back. It has no body: it neither falls nor collides.
#include <memory>

#include "game/items/InventoryEntity.h"
#include "game/items/ItemParts.h"

namespace grelk {

class OilRefinery : public InventoryEntity {
 public:
  explicit OilRefinery(const framework::Vector4d& position);

  // Loaded by its scene type, not through its own keys.
  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;

  NodePtr getNode() const { return m_Node.get(); }

 private:
  void addComponents();

  itemparts::HeldNode m_Node;
};

std::shared_ptr<framework::Entity> createOilRefineryEntity(const framework::Vector4d& position);

}  // namespace grelk
