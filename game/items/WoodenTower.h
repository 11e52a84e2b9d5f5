#pragma once
// The wooden storehouse: a building with a 100-slot inventory that the
// player fills through the explore window and carriers find through its
// repeated announcement (37). Built at once (a mission, a loaded world) or
// first carried as a placement preview (scene type 13, no body, no
// inventory) until the player sets it down (52); then it gets its body,
// inventory, reminder, glow and sound and becomes scene type 12.
//
// Threads: the hooks and the placing handler run on the entity's
// processing worker; save and load on the saving thread. The placing flag
// is an atomic, the nodes sit behind their own small locks, and the
// inventory is made once under a lock that is never held while a message
// goes out.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "framework/Entity.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/scene/NodeFactory.h"
#include "game/items/ItemParts.h"
#include "game/items/OwnedInventory.h"

namespace grelk {

class InventoryComponent;

class WoodenTower : public framework::Entity {
 public:
  static constexpr int kSlots = 100;

  WoodenTower(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
              bool placing);

  // The inventory's keys under the prefix; true when there is an inventory
  // to save. The node plays no part: a storehouse at the origin has none
  // and still keeps its contents.
  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  // Makes the inventory when needed and loads it; always true.
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;

  // The storehouse's inventory, made (100 slots) and added on first use.
  std::shared_ptr<InventoryComponent> getInventory();
  NodePtr getNode() const { return m_Node.get(); }
  NodePtr getGlowNode() const { return m_GlowNode.get(); }
  bool isPlacing() const { return m_Placing.load(); }

  // The player has set the preview down.
  void onPlaced(const framework::messages::PlacePreviewMessage& message);

 private:
  void onInit();
  void onStart();
  void addComponents();

  itemparts::HeldNode m_Node;
  itemparts::HeldNode m_GlowNode;
  std::atomic<bool> m_Placing;
  OwnedInventory m_Inventory{kSlots};
};

// The creator of item type 101: a placement preview at the position.
std::shared_ptr<framework::Entity> createWoodenStorehouse(const framework::Vector4d& position);

}  // namespace grelk
