#include "game/app/GameHudReader.h"

#include "game/items/InventoryData.h"
#include "game/items/InventoryFactory.h"
#include "game/player/Player.h"

namespace grelk {

std::vector<gui::InventorySlotState> GameHudReader::readSlots(const InventoryData& inventory) const {
  // The entry list is copied under the inventory's lock; a slot's item never
  // changes once stored and its count is atomic, so each slot reads whole.
  const std::vector<InventoryData::SlotPtr> slots = inventory.getSlots();
  std::vector<gui::InventorySlotState> states(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const InventoryData::SlotPtr& slot = slots[i];
    if (!slot || !slot->getItem()) continue;
    states[i] = gui::InventorySlotState{true, slot->getItem()->getItemType(), slot->getCount()};
  }
  return states;
}

std::string GameHudReader::imageFile(std::int64_t itemType) const { return InventoryFactory::getImageFile(itemType); }

double GameHudReader::maxSpeedOf(const framework::Entity& player) const {
  const auto* asPlayer = dynamic_cast<const Player*>(&player);
  return asPlayer ? asPlayer->getMaxSpeed() : 0.0;
}

}  // namespace grelk
