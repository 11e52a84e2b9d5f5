#pragma once
// The catapult (item type 29, scene type 28): a building that keeps stones
// in a four-slot inventory, which the player fills through its explore
// window. Its lookout (DetectGrelksComponent) reports a creature about every
// 11 seconds; the catapult then turns towards it, plays its throw and sends
// one stone from its inventory at it. Destroyed, it leaves its recipe behind
// (RestResourcesComponent). Only its inventory is saved; everything else is
// rebuilt by its hooks.
//
// A detection that cannot end in a throw (no target, no node, no world to
// throw into) leaves the stones where they are: the catapult looks before
// it takes a stone out.
//
// Threads: the hooks, the detection and the launch run on "ProcessingWorker"
// as a rule, but a detection may come from any thread; save and load run on
// the saving thread. The node and the inventory sit behind small locks that
// are never held while a message goes out.
#include <memory>
#include <string>

#include "framework/messages/catalogue/BehaviourMessages.h"
#include "game/scene/NodeFactory.h"
#include "game/items/InventoryEntity.h"
#include "game/items/ItemParts.h"
#include "game/items/OwnedInventory.h"

namespace grelk {

class InventoryComponent;

class Catapult : public InventoryEntity {
 public:
  static constexpr int kSlots = 4;
  static constexpr double kDetectionRange = 100.0;
  // Stones leave this far above the catapult's position...
  static constexpr double kLaunchHeight = 2.0;
  // ...with this mass.
  static constexpr double kStoneMass = 5.0;

  explicit Catapult(const framework::Vector4d& position);

  // The components' keys (the inventory's among them) under the prefix;
  // true when there is an inventory to save.
  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  // Makes the inventory when needed and loads it; always true.
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;

  // The catapult's inventory, made (4 slots) and added on first use.
  std::shared_ptr<InventoryComponent> getInventory();
  // One stone out of the inventory as a new entity, not yet in the world;
  // empty when there is none.
  std::shared_ptr<framework::Entity> takeStone();
  NodePtr getNode() const { return m_Node.get(); }

  void handleDetectedMessage(const framework::messages::DetectedMessage& message);

 private:
  void onInit();
  void onStart();
  // The stone (already in the world) flies from the launch point along
  // the vector.
  static void launch(framework::Entity& stone, const framework::Vector4d& from, const framework::Vector4d& velocity);

  itemparts::HeldNode m_Node;
  OwnedInventory m_Inventory{kSlots};
};

// The creator of item type 29.
std::shared_ptr<framework::Entity> createCatapult(const framework::Vector4d& position);

}  // namespace grelk
