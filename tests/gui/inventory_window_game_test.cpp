// The head-up display over the game's own inventory and item registry (the
// reader start-up hands the GUI): items taken one by one fill the bar's
// cells with their icons and counts.
#include <gtest/gtest.h>

#include "framework/Gamestate.h"
#include "game/app/GameHudReader.h"
#include "game/gui/dragdrop/InventoryItem.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryFactory.h"
#include "gui/HudFixture.h"

namespace {

using grelk::gui::InventoryWindow;

class HudOverTheGame : public guitest::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    grelk::InventoryFactory::registerItemTypes();
    grelk::Gamestate::get().setProcessing(processing);
    hudReader = std::make_shared<grelk::GameHudReader>();
    makeGui();
    window = std::dynamic_pointer_cast<InventoryWindow>(gui->getWindow(grelk::gui::kInventoryWindow));
    ASSERT_NE(window, nullptr);
    inventory->setNotify(true);  // the player's inventory announces its changes
  }
  void TearDown() override {
    grelk::Gamestate::get().setProcessing(nullptr);
    GuiFixture::TearDown();
  }

  std::shared_ptr<InventoryWindow> window;
  std::shared_ptr<grelk::InventoryData> inventory = std::make_shared<grelk::InventoryData>(10);
};

TEST_F(HudOverTheGame, ItemsTakenOneByOneFillTheCellsWithIconsAndCounts) {
  for (int item = 0; item < 25; ++item) ASSERT_EQ(inventory->add(1, grelk::ITEM_BANANA), 1u);
  ASSERT_EQ(inventory->add(1, grelk::ITEM_FRUIT), 1u);
  settle();
  const std::string banana = grelk::InventoryFactory::getImageFile(grelk::ITEM_BANANA);
  onGui([&] {
    const auto& views = window->getSlotViews();
    const std::vector<std::pair<std::int64_t, std::string>> expected = {
        {grelk::ITEM_BANANA, "10"}, {grelk::ITEM_BANANA, "10"}, {grelk::ITEM_BANANA, " 5"}, {grelk::ITEM_FRUIT, " 1"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_NE(views[i].itemWidget, nullptr) << i;
      EXPECT_EQ(views[i].itemType, expected[i].first) << i;
      EXPECT_EQ(std::string(views[i].countLabel->getText().c_str()), expected[i].second) << i;
    }
    EXPECT_EQ(views[4].itemWidget, nullptr);
    EXPECT_EQ(std::string(views[0].itemWidget->getProperty("Image").c_str()), banana);
  });

  // Eating the last of the third slot empties its cell.
  ASSERT_EQ(inventory->removeFromSlot(5, 2), 5u);
  settle();
  onGui([&] { EXPECT_EQ(window->getSlotViews()[2].itemWidget, nullptr); });
}

}  // namespace
