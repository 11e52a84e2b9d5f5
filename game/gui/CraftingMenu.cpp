#include "game/gui/CraftingMenu.h"

#include <CEGUI/CEGUI.h>

#include <string>
#include <utility>

#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/platform/Logging.h"
#include "game/assets/AssetNames.h"
#include "game/items/CraftingBook.h"
#include "game/gui/GUI.h"
#include "game/gui/InventoryWindow.h"
#include "game/gui/dragdrop/InventoryReceiver.h"
#include "game/gui/TextTable.h"
#include "game/gui/WidgetPlacement.h"
#include "game/gui/WindowTypes.h"

namespace grelk::gui {

namespace {

// The buttons fill a column of eight from the top, then the next column.
constexpr std::size_t kButtonsPerColumn = 8;
constexpr double kButtonStep = 0.08;
constexpr float kButtonSize = 0.08f, kFirstColumn = 0.2f, kFirstRow = 0.15f;

CEGUI::String utf8(const std::string& text) { return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(text.c_str())); }

std::shared_ptr<InventoryWindow> inventoryWindow() {
  const std::shared_ptr<GUI> gui = Gamestate::get().getGui();
  return gui ? std::dynamic_pointer_cast<InventoryWindow>(gui->getWindow(kInventoryWindow)) : nullptr;
}

}  // namespace

CraftingMenu::CraftingMenu(std::shared_ptr<CraftingBook> book) : GuiWindow(kCraftingMenu), m_Book(std::move(book)) {}

CraftingMenu::~CraftingMenu() = default;

void CraftingMenu::build() {
  m_Container = addBackdrop(*this);

  m_Title = createStaticText();
  place(m_Title, {0.2f, 0.1f}, {0.5f, 0.05f});
  setWindowText(TEXT_CRAFTING_TITLE, m_Title);
  m_Container->addChild(m_Title);

  m_Tooltip = createStaticText();
  place(m_Tooltip, {0.7f, 0.1f}, {0.29f, 0.5f});
  setWordWrapLeft(m_Tooltip);
  m_Container->addChild(m_Tooltip);

  // The tooltip shown while the language changes is written again.
  const std::weak_ptr<framework::Entity> weak = weak_from_this();
  addLanguageChangeListener([weak] {
    const auto self = std::static_pointer_cast<CraftingMenu>(weak.lock());
    if (!self) return;
    self->invokeOnGuiWorker([menu = self.get()] {
      if (menu->m_TooltipType != 0) menu->showItemTooltip(menu->m_TooltipType);
    });
  });
}

void CraftingMenu::onShow() {
  // The menu keeps the mouse mode the inventory window left when it was
  // hidden. Without an inventory window (the HUD stands in) nobody left the
  // cursor free, and the menu could not be clicked: it frees it itself.
  const std::shared_ptr<InventoryWindow> hud = inventoryWindow();
  if (!hud) GuiWindow::onShow();
  // The player's item bar is lent to the menu while it is shown, so the
  // inventory stays in view next to the recipes.
  InventoryReceiver* grid = hud ? hud->getReceiver() : nullptr;
  if (grid && m_Container) m_Container->addChild(grid);
  refreshItems();
}

void CraftingMenu::onHide() {
  GuiWindow::onHide();
  // Given back at once, not only when the inventory window shows again: a
  // bar left in this menu would be destroyed with it at shutdown while the
  // inventory window still points at it.
  if (const std::shared_ptr<InventoryWindow> hud = inventoryWindow()) hud->takeBackGrid();
}

// ---------------------------------------------------------------- buttons

void CraftingMenu::refreshItems() {
  if (!m_Book || !m_Container) return;
  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  if (!player) return;
  std::optional<std::vector<std::int32_t>> craftable = m_Book->findCraftable(player);
  if (!craftable || *craftable == m_LastCraftable) return;
  m_LastCraftable = std::move(*craftable);
  clearItemButtons();
  for (std::size_t index = 0; index < m_LastCraftable.size(); ++index) addItemButton(m_LastCraftable[index], index);
}

void CraftingMenu::addItemButton(std::int32_t itemType, std::size_t index) {
  std::string image = m_Book->getImageFile(itemType);
  if (image.empty()) image = assets::iconNone;
  CEGUI::Window* button = createImage(image);
  const std::size_t column = index / kButtonsPerColumn, row = index % kButtonsPerColumn;
  // The step is taken in double precision, the offset added in single.
  const float x = kFirstColumn + static_cast<float>(kButtonStep * static_cast<double>(column));
  const float y = kFirstRow + static_cast<float>(kButtonStep * static_cast<double>(row));
  place(button, {x, y}, {kButtonSize, kButtonSize});
  button->subscribeEvent(CEGUI::Window::EventMouseClick,
                         [this, itemType](const CEGUI::EventArgs&) { return onItemClicked(itemType); });
  button->subscribeEvent(CEGUI::Window::EventMouseEntersSurface,
                         [this, itemType](const CEGUI::EventArgs&) { return showItemTooltip(itemType); });
  button->subscribeEvent(CEGUI::Window::EventMouseLeavesSurface,
                         [this](const CEGUI::EventArgs&) { return clearItemTooltip(); });
  m_Container->addChild(button);
  m_ItemButtons.push_back(button);
}

void CraftingMenu::clearItemButtons() {
  CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
  for (CEGUI::Window* button : m_ItemButtons) {
    m_Container->removeChild(button);
    windows.destroyWindow(button);
  }
  m_ItemButtons.clear();
}

// ---------------------------------------------------------------- tooltip

bool CraftingMenu::showItemTooltip(std::int32_t itemType) {
  if (!m_Book || !m_Tooltip) return true;
  m_TooltipType = itemType;
  CEGUI::String text = getText(m_Book->getNameText(itemType)) + ":\n \n ";
  for (const CraftingBook::Ingredient& ingredient : m_Book->getIngredients(itemType)) {
    ensureImage(ingredient.image);
    text += utf8(ingredient.markup + "  ");
  }
  text += "\n [padding='l:5 t:10 r:5 b:10']\n\n[padding='l:0 t:0 r:0 b:0']";
  text += getText(m_Book->getDescriptionText(itemType));
  m_Tooltip->setText(text);
  return true;
}

bool CraftingMenu::clearItemTooltip() {
  m_TooltipType = 0;
  if (m_Tooltip) m_Tooltip->setText(getText(TEXT_EMPTY));
  return true;
}

// ---------------------------------------------------------------- crafting

bool CraftingMenu::onItemClicked(std::int32_t itemType) {
  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  if (!player || !m_Book) return true;
  player->sendMessage(framework::messages::DeactivateAllToolsMessage(true, true));
  const std::weak_ptr<framework::Entity> weak = weak_from_this();
  m_Book->payRecipe(player, itemType, [weak, itemType](bool paid) {
    if (const auto self = weak.lock()) static_cast<CraftingMenu&>(*self).onCostRemoved(paid, itemType);
  });
  return true;
}

void CraftingMenu::onCostRemoved(bool success, std::int32_t itemType) {
  if (!success || !m_Book) return;
  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  const framework::Vector4d at = player ? player->getPosition() : framework::Vector4d();
  const CraftingBook::Crafted crafted = m_Book->craft(itemType, at);
  if (crafted.entity && crafted.storable) {
    GRELK_DEBUG("Inventory object created: " << crafted.sceneType);
    for (std::int32_t copy = 0; copy < crafted.copies && player; ++copy)
      player->sendMessage(StoreItemMessage(crafted.entity));
  } else if (crafted.entity) {
    sendToGame(GuiMessage(GuiData::kShow, kInventoryWindow));
    if (const std::shared_ptr<framework::Processing> processing = Gamestate::get().getProcessing())
      processing->addEntity(crafted.entity);
  }
  postToGuiWorker([this] { refreshItems(); });
}

}  // namespace grelk::gui
