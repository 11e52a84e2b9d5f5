// The item bar of the head-up display: the slots of the inventory shown in
// ten cells, a burst of notices refreshed once, and nothing left behind
// once the window is gone.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/gui/dragdrop/InventoryItem.h"
#include "game/gui/dragdrop/InventoryReceiver.h"
#include "gui/DragDropToolkit.h"
#include "gui/HudFixture.h"

namespace {

using grelk::gui::InventoryItem;
using grelk::gui::InventorySlotState;
using grelk::gui::InventoryWindow;
using guitest::empty;
using guitest::filled;

class InventoryBar : public guitest::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    window = startHud();
    ASSERT_NE(window, nullptr);
  }

  // Each cell's shown count and count text, "-" for an empty view, and the
  // grid's occupancy, read on the GUI worker.
  struct Bar {
    std::vector<std::string> cells;
    std::string occupancy;
    std::size_t placed = 0;
  };
  Bar bar() {
    Bar seen;
    onGui([&] {
      for (const InventoryWindow::SlotView& view : window->getSlotViews()) {
        if (!view.itemWidget) {
          seen.cells.push_back("-");
          continue;
        }
        std::string cell = std::to_string(view.itemType) + ":" + view.countLabel->getText().c_str();
        if (view.itemWidget->getParent() != window->getReceiver()) cell += "(unplaced)";
        seen.cells.push_back(cell);
      }
      seen.occupancy = guitest::occupancy(*window->getReceiver());
      seen.placed = window->getReceiver()->getChildCount();
    });
    return seen;
  }

  std::shared_ptr<InventoryWindow> window;
};

TEST_F(InventoryBar, ShowsTheFilledSlotsInTheirCellsWithRightAlignedCounts) {
  reader->setSlots({filled(1, 3), empty(), filled(4, 10), empty(), empty(), filled(7, 1), empty(), empty(), empty(),
                    empty()});
  announce();
  settle();
  const Bar seen = bar();
  EXPECT_EQ(seen.cells, (std::vector<std::string>{"1: 3", "-", "4:10", "-", "-", "7: 1", "-", "-", "-", "-"}));
  EXPECT_EQ(seen.occupancy, "1010010000");
  EXPECT_EQ(seen.placed, 3u);
  // Every item starts half transparent until a selection arrives.
  onGui([&] {
    for (const auto& view : window->getSlotViews()) {
      if (view.itemWidget) {
        EXPECT_FLOAT_EQ(view.itemWidget->getAlpha(), 0.5f);
      }
    }
  });
}

// The bar never disagrees with the inventory: a press and a pull over an
// item starts no drag, and the item keeps its cell.
TEST_F(InventoryBar, RefusesADragSoItsCellsStayTheInventorysSlots) {
  reader->setSlots({filled(1, 3), empty(), filled(4, 10), empty(), empty(), empty(), empty(), empty(), empty(),
                    empty()});
  announce();
  settle();
  const Bar before = bar();
  onGui([&] {
    InventoryItem* item = window->getSlotViews()[0].itemWidget;
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isDraggingEnabled());
    CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
    const CEGUI::Rectf rect = item->getUnclippedOuterRect().get();
    const CEGUI::Vector2f from = rect.getPosition() + CEGUI::Vector2f(rect.getWidth() / 2, rect.getHeight() / 2);
    context.injectMousePosition(from.d_x, from.d_y);
    context.injectMouseButtonDown(CEGUI::LeftButton);
    for (int step = 1; step <= 10; ++step) context.injectMousePosition(from.d_x + 2.0f * rect.getWidth() * step / 10, from.d_y);
    EXPECT_FALSE(item->isBeingDragged());
    context.injectMouseButtonUp(CEGUI::LeftButton);
  });
  const Bar after = bar();
  EXPECT_EQ(after.cells, before.cells);
  EXPECT_EQ(after.occupancy, "1010000000");
}

TEST_F(InventoryBar, AnInventoryLargerThanTheBarShowsItsFirstTenSlotsOnly) {
  std::vector<InventorySlotState> slots(14, filled(2, 5));
  slots[12] = filled(9, 9);
  reader->setSlots(slots);
  announce();
  settle();
  const Bar seen = bar();
  ASSERT_EQ(seen.cells.size(), 10u);
  for (const std::string& cell : seen.cells) EXPECT_EQ(cell, "2: 5");
  EXPECT_EQ(seen.occupancy, "1111111111");
  EXPECT_EQ(seen.placed, 10u);
}

TEST_F(InventoryBar, EmptiedAndReplacedSlotsFreeTheirCellsInTheSameRefresh) {
  reader->setSlots({filled(1, 4), filled(2, 2), filled(3, 1)});
  announce();
  settle();
  CEGUI::Window* replacedWidget = nullptr;
  onGui([&] { replacedWidget = window->getSlotViews()[2].itemWidget; });

  // Slot 0 counts down, slot 1 empties, slot 2 holds another type now.
  reader->setSlots({filled(1, 3), empty(), filled(5, 6)});
  announce();
  settle();
  const Bar seen = bar();
  EXPECT_EQ(seen.cells[0], "1: 3");
  EXPECT_EQ(seen.cells[1], "-");
  EXPECT_EQ(seen.cells[2], "5: 6");
  EXPECT_EQ(seen.occupancy, "1010000000");
  onGui([&] { EXPECT_NE(window->getSlotViews()[2].itemWidget, replacedWidget); });

  // A slot whose count went to 0 while still present empties its view.
  reader->setSlots({filled(1, 0), empty(), filled(5, 6)});
  announce();
  settle();
  EXPECT_EQ(bar().cells[0], "-");
  EXPECT_EQ(bar().occupancy, "0010000000");
}

TEST_F(InventoryBar, OnlyAChangedCountRewritesItsLabel) {
  reader->setSlots({filled(1, 4), filled(2, 2)});
  announce();
  settle();
  // Counted on the toolkit's side; shared with the subscriptions, which
  // outlive this test's body.
  const auto rewrites = std::make_shared<std::vector<int>>(2, 0);
  CEGUI::Window* widgets[2] = {};
  onGui([&] {
    for (int i = 0; i < 2; ++i) {
      widgets[i] = window->getSlotViews()[static_cast<std::size_t>(i)].itemWidget;
      window->getSlotViews()[static_cast<std::size_t>(i)].countLabel->subscribeEvent(
          CEGUI::Window::EventTextChanged, CEGUI::Event::Subscriber([rewrites, i](const CEGUI::EventArgs&) {
            ++(*rewrites)[static_cast<std::size_t>(i)];
            return true;
          }));
    }
  });
  announce();  // nothing changed
  reader->setSlots({filled(1, 3), filled(2, 2)});
  announce();
  settle();
  onGui([&] {
    EXPECT_EQ(*rewrites, (std::vector<int>{1, 0}));
    EXPECT_EQ(window->getSlotViews()[0].itemWidget, widgets[0]);
    EXPECT_EQ(window->getSlotViews()[1].itemWidget, widgets[1]);
  });
  EXPECT_EQ(bar().cells[0], "1: 3");
}

TEST_F(InventoryBar, TheSelectedSlotIsOpaqueAndTheOthersHalfTransparent) {
  reader->setSlots({filled(1, 1), empty(), filled(2, 1), filled(3, 1)});
  announce();
  settle();
  const auto alphas = [&] {
    std::vector<float> seen;
    onGui([&] {
      for (const auto& view : window->getSlotViews())
        if (view.itemWidget) seen.push_back(view.itemWidget->getAlpha());
    });
    return seen;
  };
  processing->send(framework::messages::SelectedSlotMessage(2));
  settle();
  EXPECT_EQ(alphas(), (std::vector<float>{0.5f, 1.0f, 0.5f}));
  processing->send(framework::messages::SelectedSlotMessage(static_cast<std::uint32_t>(-1)));
  settle();
  EXPECT_EQ(alphas(), (std::vector<float>{0.5f, 0.5f, 0.5f}));
}

TEST_F(InventoryBar, ABurstOfNoticesRefreshesTheBarOnce) {
  // The GUI worker is busy while a "Take all" moves 100 items in.
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::atomic<bool> held{false};
  ASSERT_TRUE(guiWorker->post([gate, &held] {
    held = true;
    gate.wait();
  }));
  ASSERT_TRUE(testsupport::waitFor([&] { return held.load(); }));
  std::vector<InventorySlotState> slots(10, empty());
  for (std::uint32_t item = 1; item <= 100; ++item) {
    slots[(item - 1) / 10] = filled(1, (item - 1) % 10 + 1);
    reader->setSlots(slots);
    announce();
  }
  release.set_value();
  settle();
  EXPECT_EQ(reader->reads.load(), 1);
  // The one refresh read the inventory as the burst left it.
  const Bar seen = bar();
  for (const std::string& cell : seen.cells) EXPECT_EQ(cell, "1:10");

  // A notice after the refresh ran gets a refresh of its own.
  announce();
  settle();
  EXPECT_EQ(reader->reads.load(), 2);
}

TEST_F(InventoryBar, NoticesFromSeveralThreadsAllEndInARefreshOfTheLastState) {
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([this] {
      for (int i = 0; i < 50; ++i) announce();
    });
  for (auto& sender : senders) sender.join();
  reader->setSlots({filled(8, 7)});
  announce();
  settle();
  EXPECT_EQ(bar().cells[0], "8: 7");
}

TEST_F(InventoryBar, ANoticeAfterTheWindowIsGoneTouchesNothing) {
  std::weak_ptr<InventoryWindow> weak = window;
  onGui([&] { gui->release(); });
  processing->removeEntity(window);
  window.reset();
  ASSERT_TRUE(testsupport::waitFor([&] { return weak.expired(); }));
  reader->setSlots({filled(1, 1)});
  announce();
  processing->send(grelk::BuddyNumberMessage(3));
  processing->send(framework::messages::PlayerFuelMessage(1.0, 2.0));
  processing->send(framework::messages::SelectedSlotMessage(0));
  settle();
  EXPECT_EQ(reader->reads.load(), 0);
  // Nobody kept the inventory of the notice.
  EXPECT_EQ(inventory.use_count(), 1);
}

}  // namespace
