#pragma once
// The GUI fixture with the game's head-up display (the inventory window)
// reading a table of slots the test sets, instead of a real inventory.
// FakeHudReader counts how often the window read the slots, so a test sees
// how many refreshes ran.
#include <CEGUI/CEGUI.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/messages/catalogue/InventoryWindowMessages.h"
#include "game/gui/HudReader.h"
#include "game/gui/InventoryWindow.h"
#include "game/items/InventoryData.h"
#include "gui/GuiFixture.h"

namespace guitest {

class FakeHudReader : public grelk::gui::HudReader {
 public:
  void setSlots(std::vector<grelk::gui::InventorySlotState> slots) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Slots = std::move(slots);
  }
  std::vector<grelk::gui::InventorySlotState> readSlots(const grelk::InventoryData&) const override {
    ++reads;
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Slots;
  }
  // No icon: the cells show no picture (no image file is read).
  std::string imageFile(std::int64_t) const override { return std::string(); }
  double maxSpeedOf(const framework::Entity&) const override { return maxSpeed.load(); }

  mutable std::atomic<int> reads{0};
  std::atomic<double> maxSpeed{4.0};

 private:
  mutable std::mutex m_Lock;
  std::vector<grelk::gui::InventorySlotState> m_Slots;
};

class HudFixture : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    hudReader = reader;
  }

  // The GUI with its inventory window, shown as the game shows it.
  std::shared_ptr<grelk::gui::InventoryWindow> startHud() {
    makeGui();
    auto window = std::dynamic_pointer_cast<grelk::gui::InventoryWindow>(gui->getWindow(grelk::gui::kInventoryWindow));
    if (window) command(grelk::gui::GuiData::kShow, grelk::gui::kInventoryWindow);
    return window;
  }

  // A notice of the inventory's change, as the player's inventory sends it.
  void announce() { processing->send(grelk::UpdateInventoryWindowCountMessage(inventory)); }

  std::shared_ptr<FakeHudReader> reader = std::make_shared<FakeHudReader>();
  std::shared_ptr<grelk::InventoryData> inventory = std::make_shared<grelk::InventoryData>(10);
};

inline grelk::gui::InventorySlotState filled(std::int64_t type, std::uint32_t count) {
  return grelk::gui::InventorySlotState{true, type, count};
}
inline grelk::gui::InventorySlotState empty() { return grelk::gui::InventorySlotState{}; }

}  // namespace guitest
