#pragma once
// The explore window (type 10): another holder's inventory (a storehouse, a
// box) on the left, the player's on the right, one line per filled slot.
// Double-clicking a line moves that slot to the other side, "Take all" and
// "Store all" move everything one way, Close returns to the inventory
// window. Tutorial hints that arrive while it is open show in red inside the
// player's list.
//
//   player's tool -> 196 (their inventory, the player's) -> onExploreInventory
//     (sender's thread: keeps both) -> refillLists on the GUI worker
//   double-click / Take all / Store all (GUI worker) -> InventoryData moves
//     under both inventories' locks -> refillLists
//   214 / 215 (any thread) -> hint map (locked, as sent) -> refreshHintLabel
//     (GUI): the hints in the current language (HintLines.h)
//   a change of language -> refillLists and refreshHintLabel (GUI)
//
// Every move reads the live inventories: a line only names its slot, and
// the inventory checks that the slot is still one of its own and moves what
// it holds then.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <CEGUI/String.h>

#include "framework/Entity.h"
#include "framework/messages/catalogue/HintMessages.h"
#include "game/gui/GuiWindow.h"
#include "game/items/InventoryData.h"

namespace CEGUI {
class EventArgs;
class Listbox;
}  // namespace CEGUI

namespace grelk {
class ExploreInventoryMessage;
}


namespace grelk::gui {

class InventoryExploreWindow : public GuiWindow {
 public:
  using InventoryPtr = std::shared_ptr<InventoryData>;

  InventoryExploreWindow();
  ~InventoryExploreWindow() override;

  // Any thread: keeps the two inventories and refills the lists on the GUI
  // worker. Does not show the window (the sender does).
  void onExploreInventory(const ExploreInventoryMessage& message);
  void onHelpTextShown(const framework::messages::ShowHintMessage& message);
  void onHelpTextRemoved(const framework::messages::WithdrawHintMessage& message);

  // GUI worker.
  void refillLists();
  void refreshHintLabel();
  bool onItemDoubleClicked(CEGUI::Listbox* from, CEGUI::Listbox* to);
  bool moveAll(CEGUI::Listbox* from, CEGUI::Listbox* to);
  bool onClose(const CEGUI::EventArgs& args);

  // GUI worker, after build.
  CEGUI::Listbox* getTheirList() const { return m_TheirList; }
  CEGUI::Listbox* getPlayerList() const { return m_PlayerList; }
  CEGUI::Window* getTakeAllButton() const { return m_TakeAllButton; }
  CEGUI::Window* getStoreAllButton() const { return m_StoreAllButton; }
  CEGUI::Window* getCloseButton() const { return m_CloseButton; }
  CEGUI::Window* getHintLabel() const { return m_HintLabel; }

  InventoryPtr getTheirInventory() const;
  InventoryPtr getPlayerInventory() const;

 protected:
  void build() override;

 private:
  InventoryPtr inventoryOf(const CEGUI::Listbox* list) const;
  void fillList(CEGUI::Listbox* list, const InventoryPtr& inventory);
  void onGuiWorker(void (InventoryExploreWindow::*step)());

  mutable std::mutex m_Lock;  // guards the inventories, the player and the hints
  InventoryPtr m_TheirInventory;
  InventoryPtr m_PlayerInventory;
  std::weak_ptr<framework::Entity> m_Player;
  std::map<std::int32_t, std::string> m_Hints;  // as sent, UTF-8 (HintLines.h)

  // GUI worker; the widgets belong to the window's tree.
  CEGUI::Listbox* m_TheirList = nullptr;
  CEGUI::Listbox* m_PlayerList = nullptr;
  CEGUI::Window* m_TakeAllButton = nullptr;
  CEGUI::Window* m_StoreAllButton = nullptr;
  CEGUI::Window* m_CloseButton = nullptr;
  CEGUI::Window* m_HintLabel = nullptr;
};

}  // namespace grelk::gui
