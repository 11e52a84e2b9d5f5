// The explore window in the real game window: opened over a storehouse's
// inventory, its panel, its lists with the items' pictures and its buttons
// are drawn over the frame.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "game/gui/WindowTypes.h"
#include "game/gui/inventory/InventoryExploreWindow.h"
#include "game/gui/inventory/InventoryWindows.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryFactory.h"
#include "gui/GlMenuFixture.h"

namespace {

class ExploreWindowInTheWindow : public guitest::GlMenuFixture {
 protected:
  std::function<void(grelk::GUI&)> configureGui() override {
    grelk::InventoryFactory::registerItemTypes();
    return [](grelk::GUI& gui) { grelk::gui::addInventoryWindows(gui); };
  }
};

TEST_F(ExploreWindowInTheWindow, TheStorehouseAndThePlayersItemsAreDrawn) {
  ASSERT_NE(environment->made, nullptr);
  ASSERT_TRUE(testsupport::waitFor(
      [&] { return environment->made->getWindow(grelk::gui::kInventoryExploreWindow) != nullptr; }));
  auto storehouse = std::make_shared<grelk::InventoryData>(100);
  auto player = std::make_shared<grelk::InventoryData>(10);
  storehouse->add(25, grelk::ITEM_STICK);
  storehouse->add(4, grelk::ITEM_SUGAR);
  player->add(3, grelk::ITEM_BANANA);
  closeStartMenu();
  const double before = drawnShare();
  EXPECT_LT(before, 0.01);

  processing->send(grelk::ExploreInventoryMessage(storehouse, player));
  processing->send(grelk::gui::GuiMessage(grelk::gui::GuiData::kShow, grelk::gui::kInventoryExploreWindow));
  const auto window = environment->made->getWindow(grelk::gui::kInventoryExploreWindow);
  ASSERT_TRUE(testsupport::waitFor([&] { return window->isVisible(); }));
  const auto explore = std::static_pointer_cast<grelk::gui::InventoryExploreWindow>(window);
  std::size_t theirLines = 0;
  ASSERT_TRUE(testsupport::waitFor([&] {
    onWorld([&] { theirLines = explore->getTheirList()->getItemCount(); });
    return theirLines == 4;
  }));
  // The backdrop panel covers most of the middle, the lists and buttons lie
  // on it.
  EXPECT_GT(drawnShare(), 0.5);
}

}  // namespace
