#pragma once
// The base of the item entities: an entity that knows its item type through
// its own InventoryDataItem and carries the model, scale and size that its
// class builds its scene node and body from. It stores nothing of its own
// when a world is saved: the world keeps its type and position.
#include <atomic>
#include <memory>
#include <string>

#include "framework/Entity.h"
#include "game/items/InventoryDataItem.h"

namespace framework {
class Model;
}

namespace grelk {

class InventoryEntity : public framework::Entity {
 public:
  InventoryEntity(const framework::Vector4d& position, std::int64_t itemType,
                  const std::shared_ptr<framework::Model>& model, const framework::Vector4d& scale,
                  const framework::Vector4d& size, const std::shared_ptr<framework::Processing>& processing);

  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;

  InventoryItemType getItemType() const { return m_DataItem->getItemType(); }
  // "stick": log lines use it as the item's name.
  const std::string& getImageName() const { return m_DataItem->imageName; }
  // "stick.jpg": the inventory window shows it.
  std::string getImageFile() const { return m_DataItem->getImageFile(); }
  const std::shared_ptr<InventoryDataItem>& getDataItem() const { return m_DataItem; }
  const std::shared_ptr<framework::Model>& getModel() const { return m_Model; }
  const framework::Vector4d& getScale() const { return m_Scale; }
  const framework::Vector4d& getSize() const { return m_Size; }
  // True for the first caller only. The world removes a stored item after
  // the task that stored it, so the physics step may report the same touch
  // again before then; only the first may count the item into an inventory.
  bool claimForStorage() { return !m_ClaimedForStorage.exchange(true); }
  // The item stays in the world after all (the inventory filled up meanwhile).
  void releaseStorageClaim() { m_ClaimedForStorage.store(false); }
  // Set while the item is the player's tool in hand: it is still counted in
  // its slot, so a saved world must not keep it as lying in the world too.
  bool isInHand() const { return m_InHand.load(); }
  void setInHand(bool inHand) { m_InHand.store(inHand); }

 private:
  std::shared_ptr<InventoryDataItem> m_DataItem;
  std::shared_ptr<framework::Model> m_Model;
  framework::Vector4d m_Scale;
  framework::Vector4d m_Size;
  std::atomic<bool> m_ClaimedForStorage{false};
  std::atomic<bool> m_InHand{false};
};

}  // namespace grelk
