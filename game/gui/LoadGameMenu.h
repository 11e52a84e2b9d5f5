#pragma once
// The load-game menu (window type 5), built in code: the saved worlds with
// when each was last played (most recent first), Load and Back. A
// double-click on a world or Load with a world selected loads it
// (LoadGameMessage); with no world selected nothing is sent, whatever was
// selected before. The list is read again at every opening, and the
// selection starts empty each time.
#include <memory>
#include <string>
#include <vector>

#include "game/gui/GuiWindow.h"
#include "game/gui/MenuGame.h"

namespace CEGUI {
class EventArgs;
class Listbox;
}  // namespace CEGUI

namespace grelk::gui {

class LoadGameMenu : public GuiWindow {
 public:
  // Without a game the list stays empty.
  explicit LoadGameMenu(std::shared_ptr<MenuGame> game);
  ~LoadGameMenu() override;

  // GUI worker: refills the list from the worlds last read.
  void fillWorldList();

  // GUI worker: the toolkit's event handlers.
  bool onSelectionChanged(const CEGUI::EventArgs& args);
  bool onLoad(const CEGUI::EventArgs& args);
  bool onBack(const CEGUI::EventArgs& args);

  // GUI worker, after build.
  CEGUI::Listbox* getWorldList() const { return m_WorldList; }
  CEGUI::Window* getLoadButton() const { return m_LoadButton; }
  CEGUI::Window* getBackButton() const { return m_BackButton; }

 protected:
  void build() override;
  void onShow() override;

 private:
  // The entry of the list's selected world; null when none is selected.
  const WorldEntry* selectedWorld() const;

  std::shared_ptr<MenuGame> m_Game;
  std::vector<WorldEntry> m_Worlds;  // GUI worker
  // One per list item, which points at it as its user data.
  std::vector<std::unique_ptr<WorldEntry>> m_ItemEntries;  // GUI worker
  CEGUI::Listbox* m_WorldList = nullptr;
  CEGUI::Window* m_LoadButton = nullptr;
  CEGUI::Window* m_BackButton = nullptr;
};

}  // namespace grelk::gui
