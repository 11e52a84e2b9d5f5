#pragma once
// An inventory's description of one item type, made from the registry
// record, and the entity instance that stands for the slot's items (the tool
// in hand, the bomb to throw). Made only by
// InventoryFactory::createInventoryDataItem; the slot sets the entity.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "game/items/ItemTypes.h"
#include "game/texts/Texts.h"

namespace framework {
class Entity;
}

namespace grelk {

class Damage {
 public:
  virtual ~Damage() = default;
  double getAmount() const { return m_Amount; }

 private:
  double m_Amount = 0.0;
};

class InventoryDataItem {
 public:
  InventoryDataItem(InventoryItemType type, InventoryGroup group, std::int32_t sceneType)
      : m_ItemType(type), m_Group(group), m_SceneType(sceneType) {}
  virtual ~InventoryDataItem() = default;

  Texts nameText = TEXT_EMPTY;
  Damage damage;

  InventoryItemType getItemType() const { return m_ItemType.load(); }
  // A food that rots becomes a rotten banana while it lies in the world; the
  // inventory and the windows may read the type meanwhile.
  void setItemType(InventoryItemType type) { m_ItemType.store(type); }
  InventoryGroup getGroup() const { return m_Group; }
  std::int32_t getSceneType() const { return m_SceneType; }

  std::shared_ptr<framework::Entity> entity;
  // The icon file without its extension ("banana"); log lines use it as the
  // item's name.
  std::string imageName;
  // From the last dot of the icon file (".jpg").
  std::string imageExtension;
  double value = 0.0;
  ItemEffect effect;

  std::string getImageFile() const { return imageName + imageExtension; }

 private:
  std::atomic<InventoryItemType> m_ItemType;
  InventoryGroup m_Group;
  std::int32_t m_SceneType;
};

}  // namespace grelk
