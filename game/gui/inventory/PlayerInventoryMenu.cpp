/*
 * Fills a grid with a picture for each filled slot and describes the one under the pointer. Each
 * show asks the game for the player's inventory, keeps the answer under m_Lock and then builds the
 * grid from it. The pictures carry the item type in their mouse handlers, which set or clear the
 * description. The type last described is remembered, so that a change of language can make the
 * same text again.
 */
#include "game/gui/inventory/PlayerInventoryMenu.h"

#include <CEGUI/CEGUI.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "game/assets/AssetNames.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"
#include "game/gui/inventory/ItemMarkup.h"
#include "game/items/InventoryFactory.h"

namespace grelk::gui {

PlayerInventoryMenu::PlayerInventoryMenu() : GuiWindow(kPlayerInventoryMenu) {}

PlayerInventoryMenu::~PlayerInventoryMenu() = default;

void PlayerInventoryMenu::build() {
  // The listeners hold the menu weakly, so they do not keep it alive, and an event after its end
  // finds nothing to call. shared_from_this needs an owning shared pointer, which is why this
  // happens here and not in the constructor.
  const std::weak_ptr<PlayerInventoryMenu> self = std::static_pointer_cast<PlayerInventoryMenu>(shared_from_this());
  connectToProcessing<ExploreInventoryMessage>([self](const ExploreInventoryMessage& m) {
    if (const auto menu = self.lock()) menu->onExploreInventory(m);
  });
  addLanguageChangeListener([self] {
    const auto menu = self.lock();
    if (!menu) return;
    // The listener only queues the work, since the description is a widget and belongs to the GUI
    // worker.
    if (const auto worker = menu->getWorker()) worker->invokeWhileAlive(menu, &PlayerInventoryMenu::relabelDescription);
  });

  CEGUI::Window* layout = loadLayout(assets::layoutPlayerInventory);
  m_Grid = dynamic_cast<CEGUI::GridLayoutContainer*>(layout->getChildRecursive("GridLayoutContainer"));
  // The cast also gives null for a child of that name but of another type.
  if (!m_Grid) throw std::runtime_error("\"PlayerInventory.layout\" has no grid layout container");
  // The toolkit raises (and logs) when the layout has no "Desc".
  m_Description = layout->getChild("Desc");
  setWindowText(TEXT_INVENTORY_TITLE, layout->getChild("Title"));
}

void PlayerInventoryMenu::onExploreInventory(const ExploreInventoryMessage& message) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_ShownInventory = message.getPlayerInventory();
}

std::shared_ptr<InventoryData> PlayerInventoryMenu::getShownInventory() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  // The copy shares ownership, so an answer that replaces the member meanwhile cannot free the
  // inventory a caller is reading.
  return m_ShownInventory;
}

void PlayerInventoryMenu::onShow() {
  // The player's inventory answers on this thread before the send returns.
  sendToGame(framework::messages::ExploreRequestMessage());
  sendToGame(GuiMouseCursorMessage(true, false));
  // Comes after the request; the other way round, the grid would show the inventory kept from the
  // previous show.
  fillGrid();
}

void PlayerInventoryMenu::fillGrid() {
  if (!m_Grid) return;
  // Shrinking the grid only takes the pictures out of it: they are
  // destroyed here, so showing the menu again leaves nothing behind.
  std::vector<CEGUI::Window*> pictures;
  // Pictures are collected first and removed afterwards, because removing a child during the walk
  // would shift the indices. The "ItemType" user string set below marks the children made here and
  // leaves others in the grid alone.
  for (std::size_t index = 0; index < m_Grid->getChildCount(); ++index) {
    CEGUI::Window* child = m_Grid->getChildAtIdx(index);
    if (child->isUserStringDefined("ItemType")) pictures.push_back(child);
  }
  CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
  for (CEGUI::Window* picture : pictures) {
    m_Grid->removeChild(picture);
    windows.destroyWindow(picture);
  }
  // A grid of zero by zero has no cells, so the new one starts without old contents.
  m_Grid->setGridDimensions(0, 0);
  m_Grid->setGridDimensions(kGridSide, kGridSide);

  if (const std::shared_ptr<InventoryData> inventory = getShownInventory()) {
    // One more than the side, so with 5 each picture gets 1/6, about 0.167, and a full row adds up
    // to 5/6.
    const float side = 1.0f / static_cast<float>(kGridSide + 1);
    std::size_t placed = 0;
    for (const InventoryData::SlotPtr& slot : inventory->getSlots()) {
      // Empty slots are passed over before counting, so the items close up without gaps and only
      // they use up the 25 cells.
      if (!slot || !slot->getItem()) continue;
      // The grid has no cell beyond its last one.
      if (placed == kGridSide * kGridSide) break;
      const std::int64_t type = slot->getItem()->getItemType();
      const std::string file = InventoryFactory::getImageFile(type);
      ensureItemImage(*this, file);
      CEGUI::Window* picture = createStaticImage();
      // ensureItemImage only logs a failed load, and naming an undefined image would raise an
      // exception. Such a picture stays blank but still takes its cell and shows its description.
      if (CEGUI::ImageManager::getSingleton().isDefined(file)) picture->setProperty("Image", file);
      picture->setUserString("ItemType", std::to_string(type));
      picture->setSize(CEGUI::USize(CEGUI::UDim(side, 0.0f), CEGUI::UDim(side, 0.0f)));
      // Every picture starts at the origin; the layout call after the loop moves it to its cell.
      picture->setPosition(CEGUI::UVector2(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(0.0f, 0.0f)));
      m_Grid->addChild(picture);
      ++placed;
      // The type is captured by value, so the text fits the picture even if the slot has changed
      // since.
      picture->subscribeEvent(CEGUI::Window::EventMouseEntersArea,
                              [this, type](const CEGUI::EventArgs&) { return showItemDescription(type); });
      picture->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                              [this](const CEGUI::EventArgs&) { return clearItemDescription(); });
    }
  }
  m_Grid->layout();
}

CEGUI::String PlayerInventoryMenu::describe(std::int64_t type) {
  CEGUI::String text = getText(InventoryFactory::getNameText(type));
  text += "\n\n";
  text += getText(InventoryFactory::getDescriptionText(type));
  text += "\n\n";

  const std::vector<CostEntry> ingredients = InventoryFactory::getCost(type).getIngredients();
  if (!ingredients.empty()) {
    text += getText(TEXT_CRAFTED_WITH);
    text += ":\n";
    for (const CostEntry& entry : ingredients) {
      // An entry that asks for neither items nor a group adds nothing to the line.
      if (entry.itemCount == 0 && entry.groupCount == 0) continue;
      text += ingredientMarkup(*this, entry, true);
      text += " ";
    }
    text += "\n\n";
  }

  // The reverse lookup: the items whose recipes take this one, shown as pictures without counts.
  const std::vector<InventoryItemType> uses = InventoryFactory::findRecipesUsing(type);
  if (!uses.empty()) {
    text += getText(TEXT_INGREDIENT_IN);
    text += ":\n";
    for (const InventoryItemType use : uses) {
      text += itemPictureMarkup(*this, use);
      text += " ";
    }
    text += "\n\n";
  }
  return text;
}

bool PlayerInventoryMenu::showItemDescription(std::int64_t type) {
  // Kept even without a description widget, so that relabelDescription knows what the pointer
  // rests on.
  m_DescribedType = type;
  if (m_Description) m_Description->setText(describe(type));
  return true;
}

bool PlayerInventoryMenu::clearItemDescription() {
  m_DescribedType = NO_ITEM;
  if (m_Description) m_Description->setText("");
  return true;
}

void PlayerInventoryMenu::relabelDescription() {
  // With NO_ITEM the pointer rests on no picture, and the text stays empty.
  if (m_DescribedType != NO_ITEM) showItemDescription(m_DescribedType);
}

}  // namespace grelk::gui
