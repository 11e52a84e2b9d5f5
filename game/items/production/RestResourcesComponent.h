#pragma once
// Makes a destroyable world object leave materials behind: when its owner
// is destroyed (47) the recipe of the configured item type turns back into
// loose items around the owner, about four fifths of each ingredient's
// count. The loose items age and leave the world after a fixed time.
//
// Works once and then asks to be removed from its owner. Not saved: the
// owner makes a fresh one after loading. The handler runs on the thread that
// sends 47; the items join the world through the processing's queue.
#include <atomic>
#include <memory>

#include "framework/AI.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/items/Cost.h"
#include "game/items/ItemTypes.h"

namespace grelk {

class RestResourcesComponent : public framework::component::AI {
 public:
  // Loose items say they are old (50) after this many whole seconds and
  // leave the world after the lifetime.
  static constexpr std::int32_t kLooseItemOldAge = 120;
  static constexpr std::int32_t kLooseItemLifetime = 125;

  RestResourcesComponent(const std::shared_ptr<framework::Entity>& owner, const InventoryItemType& itemType);

  void init() override;
  void onDestroyed(const framework::messages::DestroyedMessage& message);

  // Each works on its own copy of the position: the x and z steps do not
  // carry over to the next ingredient.
  void createItemsOfType(const CostEntry& ingredient, framework::Vector4d position);
  void createItemsOfGroup(const CostEntry& ingredient, framework::Vector4d position);

  bool isDone() const { return m_Done.load(); }
  InventoryItemType getItemType() const { return m_InventoryItemType; }

 private:
  void addLooseItem(const std::shared_ptr<framework::Entity>& item);

  std::atomic<bool> m_Done{false};
  const InventoryItemType m_InventoryItemType;
};

}  // namespace grelk
