#pragma once
// The story screen (window type 4, "NewGameInfo.layout"), which the World
// opens when a new game begins: the story in the current language and
// Continue, which starts the tutorial hints (message 83) and shows the
// game (the inventory window).
#include "game/gui/GuiWindow.h"

namespace CEGUI {
class EventArgs;
}

namespace grelk::gui {

class NewGameInfoMenu : public GuiWindow {
 public:
  NewGameInfoMenu();
  ~NewGameInfoMenu() override;

  // GUI worker: the Continue button's "Clicked".
  bool onContinue(const CEGUI::EventArgs& args);

  // GUI worker, after build.
  CEGUI::Window* getDescription() const { return m_Description; }
  CEGUI::Window* getContinueButton() const { return m_ContinueButton; }

 protected:
  void build() override;
  // Sets both texts again, so a change of language shows at the next opening.
  void onShow() override;

 private:
  CEGUI::Window* m_Description = nullptr;
  CEGUI::Window* m_ContinueButton = nullptr;
};

}  // namespace grelk::gui
