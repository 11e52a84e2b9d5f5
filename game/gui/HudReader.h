#pragma once
// What the head-up display (the inventory window and its pad input) reads
// of the game without knowing the game's items or player (they build on
// this folder, not the other way): the state of each inventory slot, the
// icon file of an item type and the player's maximum walking speed. The
// game hands the GUI one; tests may hand in their own.
#include <cstdint>
#include <string>
#include <vector>

namespace framework {
class Entity;
}

namespace grelk {
class InventoryData;
}

namespace grelk::gui {

// One slot as it was at the moment it was read.
struct InventorySlotState {
  bool filled = false;
  std::int64_t itemType = 0;
  std::uint32_t count = 0;
};

class HudReader {
 public:
  virtual ~HudReader() = default;
  // GUI worker, while the inventory may change elsewhere: every slot in
  // order, each read whole.
  virtual std::vector<InventorySlotState> readSlots(const InventoryData& inventory) const = 0;
  // The item type's icon file ("banana.jpg"), used as the toolkit's image name.
  virtual std::string imageFile(std::int64_t itemType) const = 0;
  // Any thread: the maximum speed the player last received (0 when the
  // entity is not the player).
  virtual double maxSpeedOf(const framework::Entity& player) const = 0;
};

}  // namespace grelk::gui
