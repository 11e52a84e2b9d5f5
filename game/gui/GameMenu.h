#pragma once
// Window type 1: a frame window "Birds" with a "Column Control" text and an
// "Add" button, built at start-up and kept in the registry. Nothing in the
// game opens it (Escape goes to the start menu) and its button has no
// handler; its texts follow the language.
#include "game/gui/GuiWindow.h"

namespace grelk::gui {

class GameMenu : public GuiWindow {
 public:
  GameMenu();
  ~GameMenu() override;

  // GUI worker, after build.
  CEGUI::Window* getFrame() const { return m_Frame; }
  CEGUI::Window* getColumnText() const { return m_ColumnText; }
  CEGUI::Window* getAddButton() const { return m_AddButton; }

 protected:
  void build() override;

 private:
  CEGUI::Window* m_Frame = nullptr;
  CEGUI::Window* m_ColumnText = nullptr;
  CEGUI::Window* m_AddButton = nullptr;
};

}  // namespace grelk::gui
