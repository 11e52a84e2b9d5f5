#pragma once
// The player inventory menu (type 13, "PlayerInventory.layout"): a 5 by 5
// grid of the pictures of the items in the player's inventory and a text
// that, while the pointer rests on one, tells the item's name, description,
// recipe ("Crafted with") and what it goes into ("Ingredient in").
//
//   show (GUI worker) -> 195 to the game -> the player's inventory answers
//     196 on this thread -> onExploreInventory keeps its inventory
//   -> the grid is emptied and filled from that inventory
//   pointer enters a picture -> showItemDescription; leaves -> empty text
//   language changed -> the text shown is made again in the new language
//
// The grid does not follow the inventory while the menu is shown: every
// show rebuilds it.
#include <cstdint>
#include <memory>
#include <mutex>

#include <CEGUI/String.h>

#include "game/gui/GuiWindow.h"
#include "game/items/InventoryData.h"
#include "game/items/ItemTypes.h"

namespace CEGUI {
class EventArgs;
class GridLayoutContainer;
}  // namespace CEGUI

namespace grelk {
class ExploreInventoryMessage;
}

namespace grelk::gui {

class PlayerInventoryMenu : public GuiWindow {
 public:
  static constexpr std::size_t kGridSide = 5;

  PlayerInventoryMenu();
  ~PlayerInventoryMenu() override;

  // The sender's thread: keeps the answering inventory. Changes no widget.
  void onExploreInventory(const ExploreInventoryMessage& message);
  std::shared_ptr<InventoryData> getShownInventory() const;

  // GUI worker.
  bool showItemDescription(std::int64_t type);
  bool clearItemDescription();
  // The description's text for the type, in the current language.
  CEGUI::String describe(std::int64_t type);

  // GUI worker, after build.
  CEGUI::GridLayoutContainer* getGrid() const { return m_Grid; }
  CEGUI::Window* getDescription() const { return m_Description; }

 protected:
  void build() override;
  void onShow() override;

 private:
  void fillGrid();
  void relabelDescription();

  CEGUI::GridLayoutContainer* m_Grid = nullptr;  // GUI worker
  CEGUI::Window* m_Description = nullptr;        // GUI worker
  std::int64_t m_DescribedType = NO_ITEM;        // GUI worker: NO_ITEM when none
  mutable std::mutex m_Lock;
  std::shared_ptr<InventoryData> m_ShownInventory;  // m_Lock
};

}  // namespace grelk::gui
