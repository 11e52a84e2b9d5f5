/*
 * Builds a fresh description of an item type from its registry record and leaves the entity unset.
 */
#include "game/items/InventoryDataItem.h"

#include "game/items/InventoryFactory.h"

namespace grelk {

std::shared_ptr<InventoryDataItem> InventoryFactory::createInventoryDataItem(std::int64_t type) {
  const InventoryItemInfo& record = getRecord(type);
  auto item = std::make_shared<InventoryDataItem>(record.id, record.group, record.sceneType);
  item->nameText = getNameText(record.id);
  const std::string& file = record.imageFile;
  // Splits at the last dot, which stays with the extension: "a.b.jpg" gives "a.b" and ".jpg".
  // Without a dot the extension is empty.
  const std::size_t dot = file.rfind('.');
  item->imageName = dot == std::string::npos ? file : file.substr(0, dot);
  item->imageExtension = dot == std::string::npos ? std::string() : file.substr(dot);
  item->value = record.value;
  item->effect = record.effect;
  return item;
}

}  // namespace grelk
