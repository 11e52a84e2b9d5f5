/*
 * Sets up the shared part of an item entity, with a description made anew from the item type for
 * each entity.
 */
#include "game/items/InventoryEntity.h"

#include "game/items/InventoryFactory.h"

namespace grelk {

InventoryEntity::InventoryEntity(const framework::Vector4d& position, std::int64_t itemType,
                                 const std::shared_ptr<framework::Model>& model, const framework::Vector4d& scale,
                                 const framework::Vector4d& size,
                                 const std::shared_ptr<framework::Processing>& processing)
    : framework::Entity(position, processing),
      m_DataItem(InventoryFactory::createInventoryDataItem(itemType)),
      m_Model(model),
      m_Scale(scale),
      m_Size(size) {}

// Both return false and leave the map untouched, so this base class adds no keys to a saved world.
bool InventoryEntity::save(const std::string&, std::shared_ptr<framework::data::DataMap>&) { return false; }
bool InventoryEntity::load(const std::string&, std::shared_ptr<framework::data::DataMap>&) { return false; }

}  // namespace grelk
