// The item bar of the inventory window: a burst of inventory notices
// becomes one refresh on the GUI worker, which brings each cell's view in
// line with its slot (made, counted, emptied or replaced).
#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cstdio>

#include "framework/messages/catalogue/InventoryWindowMessages.h"
#include "framework/platform/Logging.h"
#include "game/gui/HudReader.h"
#include "game/gui/InventoryWindow.h"
#include "game/gui/WidgetPlacement.h"
#include "game/gui/dragdrop/InventoryItem.h"
#include "game/gui/dragdrop/InventoryReceiver.h"

namespace grelk::gui {

void InventoryWindow::onUpdateInventoryWindowCount(const UpdateInventoryWindowCountMessage& message) {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_PendingInventory = message.getInventory();
  }
  // A refresh already queued reads the inventory when it runs, after this
  // change: one refresh serves the whole burst.
  if (m_RefreshQueued.exchange(true)) return;
  const std::shared_ptr<framework::Worker> worker = getWorker();
  if (!worker || !worker->postWhileAlive(std::weak_ptr<InventoryWindow>(self()), &InventoryWindow::runQueuedRefresh))
    m_RefreshQueued.store(false);
}

void InventoryWindow::runQueuedRefresh() {
  // Cleared before the slots are read: a change after this point queues a
  // refresh of its own.
  m_RefreshQueued.store(false);
  std::shared_ptr<InventoryData> inventory;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    inventory.swap(m_PendingInventory);
  }
  if (!inventory || !m_Reader) return;
  refreshItemGrid(m_Reader->readSlots(*inventory));
}

void InventoryWindow::refreshItemGrid(const std::vector<InventorySlotState>& slots) {
  // The bar has ten cells; slots past them have no view to show in.
  const std::size_t shown = std::min(slots.size(), m_SlotViews.size());
  for (std::size_t i = 0; i < shown; ++i) {
    const InventorySlotState& slot = slots[i];
    SlotView& view = m_SlotViews[i];
    const bool showing = view.itemWidget != nullptr;
    if (showing && (!slot.filled || slot.itemType != view.itemType)) clearView(view);
    if (!slot.filled) continue;
    if (view.shownCount > 0 && slot.count == 0) {
      clearView(view);
      continue;
    }
    const bool made = !view.itemWidget;
    if (made) showView(view, static_cast<std::int32_t>(i), slot);
    // An unchanged count leaves the label alone: a new text, even the same
    // one, has the bar drawn again.
    if (!made && view.shownCount == slot.count) continue;
    view.shownCount = slot.count;
    char count[16];
    std::snprintf(count, sizeof count, "%2u", static_cast<unsigned>(slot.count));
    view.countLabel->setText(count);
  }
}

void InventoryWindow::clearView(SlotView& view) {
  if (view.itemWidget) {
    if (m_Receiver) m_Receiver->detachItem(*view.itemWidget);
    if (CEGUI::Window* parent = view.itemWidget->getParent()) parent->removeChild(view.itemWidget);
    // The count label is the item widget's child and goes with it.
    CEGUI::WindowManager::getSingleton().destroyWindow(view.itemWidget);
  }
  view = SlotView();
}

void InventoryWindow::showView(SlotView& view, std::int32_t column, const InventorySlotState& slot) {
  CEGUI::Window* count = createStaticText(false);
  place(count, {0.0f, 0.6f}, {0.4f, 0.4f});
  setNoFrame(count);

  auto* item = static_cast<InventoryItem*>(CEGUI::WindowManager::getSingleton().createWindow("TaharezLook/InventoryItem", ""));
  item->setGridSize(1, 1);
  item->addChild(count);
  item->setAlpha(0.5f);
  // The bar shows the inventory's slots in their order, and the digit keys
  // pick slots by that order: a cell moved by a drag would show a slot where
  // the inventory has another, so the bar refuses the drag.
  item->setDraggingEnabled(false);
  // Refused (its cell taken, or no grid under "videocapture"): the item
  // stays unattached and unseen, and later refreshes only count.
  if (m_Receiver) m_Receiver->placeItem(*item, column, 0);

  const std::string image = m_Reader ? m_Reader->imageFile(slot.itemType) : std::string();
  if (!image.empty()) {
    try {
      ensureImage(image);
      item->setProperty("Image", image);
    } catch (const CEGUI::Exception& e) {
      // A missing icon leaves the cell without its picture, not the game
      // without its bar.
      GRELK_WARN("Item icon " << image << " could not be shown: " << e.what());
    }
  }
  view.itemType = slot.itemType;
  view.itemWidget = item;
  view.countLabel = count;
}

}  // namespace grelk::gui
