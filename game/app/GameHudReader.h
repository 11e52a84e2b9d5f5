#pragma once
// The head-up display's reader (gui::HudReader) over the game's inventories,
// item registry and player: the GUI lives below them in the build and sees
// them only through this.
#include "game/gui/HudReader.h"

namespace grelk {

class GameHudReader : public gui::HudReader {
 public:
  std::vector<gui::InventorySlotState> readSlots(const InventoryData& inventory) const override;
  std::string imageFile(std::int64_t itemType) const override;
  double maxSpeedOf(const framework::Entity& player) const override;
};

}  // namespace grelk
