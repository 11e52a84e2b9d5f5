#pragma once
// The crafting window (type 9, C in game): one image button per item type
// the player's inventory can pay for; pointing at one shows the item's
// name, recipe and description, clicking it crafts the item.
//
//   show -> refreshItems: the player's craftable types (CraftingBook); the
//           buttons are rebuilt only when that list changed
//   click (GUI worker) -> 57 (tools put away) and the recipe's payment
//           (199) to the player -> the inventory's answer, on its thread:
//           paid -> the item made at the player's position; an inventory
//           item is handed to the player (198; a bridge twice), an object
//           (storehouse, buddy) goes back to the inventory window and
//           stands in the world -> refreshItems posted to the GUI worker
//
// Threads: widgets, the button list and the last list only on the GUI
// worker; the payment's answer touches no widget.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/gui/GuiWindow.h"
#include "game/texts/Texts.h"

namespace grelk::gui {

class CraftingBook;

class CraftingMenu : public GuiWindow {
 public:
  // Without a book the window shows no recipes.
  explicit CraftingMenu(std::shared_ptr<CraftingBook> book);
  ~CraftingMenu() override;

  // GUI worker: rebuilds the buttons when the craftable list changed.
  void refreshItems();
  // GUI worker: the buttons' handlers.
  bool onItemClicked(std::int32_t itemType);
  bool showItemTooltip(std::int32_t itemType);
  bool clearItemTooltip();
  // The inventory's answer to the payment (any thread).
  void onCostRemoved(bool success, std::int32_t itemType);

  // GUI worker, after build.
  CEGUI::Window* getTitle() const { return m_Title; }
  CEGUI::Window* getTooltip() const { return m_Tooltip; }
  const std::vector<CEGUI::Window*>& getItemButtons() const { return m_ItemButtons; }
  const std::vector<std::int32_t>& getCraftableTypes() const { return m_LastCraftable; }

 protected:
  void build() override;
  void onShow() override;
  void onHide() override;

 private:
  void clearItemButtons();
  void addItemButton(std::int32_t itemType, std::size_t index);

  std::shared_ptr<CraftingBook> m_Book;
  CEGUI::Window* m_Title = nullptr;
  CEGUI::Window* m_Tooltip = nullptr;
  CEGUI::Window* m_Container = nullptr;
  std::vector<CEGUI::Window*> m_ItemButtons;
  std::vector<std::int32_t> m_LastCraftable;
  // The type whose text the tooltip shows (0: none), so that a change of
  // language rewrites it.
  std::int32_t m_TooltipType = 0;
};

}  // namespace grelk::gui
