#pragma once
// The inventory a building keeps (the storehouse's, the catapult's): the
// first InventoryComponent among its owner's components (one a load added)
// or, when there is none, a new one of the given number of slots, added to
// the owner. Made once under a lock that is never held while the component
// is added, so any thread may ask.
#include <memory>
#include <mutex>
#include <string>

namespace framework {
class Entity;
namespace data {
class DataMap;
}
}  // namespace framework

namespace grelk {

class InventoryComponent;

class OwnedInventory {
 public:
  explicit OwnedInventory(int slots) : m_Slots(slots) {}

  std::shared_ptr<InventoryComponent> getOrMake(framework::Entity& owner);
  // Empty until getOrMake has run.
  std::shared_ptr<InventoryComponent> get() const;
  // The inventory already there (made, or added by a load), never a new one:
  // for callers that only take out of it.
  std::shared_ptr<InventoryComponent> find(framework::Entity& owner);

  // The owner's save and load: every component's keys (the inventory's
  // among them) under the prefix, true when there is an inventory to save;
  // a load makes the inventory when needed, reads it and is always true.
  bool saveOwner(framework::Entity& owner, const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map);
  bool loadInto(framework::Entity& owner, const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map);

 private:
  const int m_Slots;
  mutable std::mutex m_Lock;
  std::shared_ptr<InventoryComponent> m_Inventory;  // guarded by m_Lock
};

}  // namespace grelk
