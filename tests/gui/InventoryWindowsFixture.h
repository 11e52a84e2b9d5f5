#pragma once
// What the inventory windows' tests stand on: the GUI fixture with the
// explore window and the player inventory menu made by the GUI's window
// makers, the item registry, and the fixture's Processing installed in the
// game state, so the player's inventory announces its changes (197) on the
// bus the test listens to.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "framework/Gamestate.h"
#include "framework/messages/catalogue/InventoryWindowMessages.h"
#include "game/gui/WindowTypes.h"
#include "game/gui/inventory/InventoryExploreWindow.h"
#include "game/gui/inventory/InventoryWindows.h"
#include "game/gui/inventory/PlayerInventoryMenu.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryFactory.h"
#include "gui/GuiFixture.h"

namespace guitest {

class InventoryWindowsFixture : public GuiFixture {
 protected:
  using InventoryPtr = std::shared_ptr<grelk::InventoryData>;

  void SetUp() override {
    GuiFixture::SetUp();
    grelk::InventoryFactory::registerItemTypes();
    grelk::Gamestate::get().setProcessing(processing);
    processing->getDispatcher().connect<grelk::UpdateInventoryWindowCountMessage>(
        [this](const grelk::UpdateInventoryWindowCountMessage& m) {
          if (m.getInventory() == player) ++playerNotices;
        });
    beforeInit = [](grelk::GUI& made) { grelk::gui::addInventoryWindows(made); };
    makeGui();
    ASSERT_TRUE(testsupport::waitFor([&] {
      return gui->getWindow(grelk::gui::kInventoryExploreWindow) && gui->getWindow(grelk::gui::kPlayerInventoryMenu);
    }));
    explore = std::dynamic_pointer_cast<grelk::gui::InventoryExploreWindow>(
        gui->getWindow(grelk::gui::kInventoryExploreWindow));
    menu = std::dynamic_pointer_cast<grelk::gui::PlayerInventoryMenu>(gui->getWindow(grelk::gui::kPlayerInventoryMenu));
    ASSERT_NE(explore, nullptr);
    ASSERT_NE(menu, nullptr);
    player->setNotify(true);
  }

  void TearDown() override {
    grelk::Gamestate::get().setProcessing(nullptr);
    GuiFixture::TearDown();
  }

  // The texts of a list's lines, top to bottom.
  std::vector<std::string> lines(CEGUI::Listbox* list) {
    std::vector<std::string> texts;
    onGui([&] {
      for (std::size_t i = 0; i < list->getItemCount(); ++i)
        texts.emplace_back(list->getListboxItemFromIndex(i)->getText().c_str());
    });
    return texts;
  }

  // Fills every entry of the inventory with full slots of the type.
  static void fill(const InventoryPtr& inventory, std::int64_t type) {
    inventory->add(static_cast<std::uint32_t>(inventory->getSlotCount() * grelk::InventoryDataSlot::kDefaultMaxCount),
                   type);
  }

  std::shared_ptr<grelk::gui::InventoryExploreWindow> explore;
  std::shared_ptr<grelk::gui::PlayerInventoryMenu> menu;
  InventoryPtr player = std::make_shared<grelk::InventoryData>(10);
  InventoryPtr storehouse = std::make_shared<grelk::InventoryData>(100);
  std::atomic<int> playerNotices{0};
};

}  // namespace guitest
