#pragma once
// The new-game menu (window type 3), built in code: a box with the new
// world's name (a free name is proposed at every opening), New game, and
// Back to the start menu. Return or numeric-pad Enter in the box starts the
// game too. A name the game refuses (MenuGame::worldNameProblem) keeps New
// game disabled and says why under the box; nothing is sent for it.
#include <memory>
#include <string>

#include "game/gui/GuiWindow.h"

namespace CEGUI {
class EventArgs;
}

namespace grelk::gui {

class MenuGame;

class NewGameMenu : public GuiWindow {
 public:
  // Without a game no name is proposed and only an empty name is refused.
  explicit NewGameMenu(std::shared_ptr<MenuGame> game);
  ~NewGameMenu() override;

  // GUI worker: the toolkit's event handlers.
  bool onNameKey(const CEGUI::EventArgs& args);
  bool onStart(const CEGUI::EventArgs& args);
  bool onBack(const CEGUI::EventArgs& args);

  // GUI worker, after build.
  CEGUI::Window* getNameBox() const { return m_NameBox; }
  CEGUI::Window* getNewGameButton() const { return m_NewGameButton; }
  CEGUI::Window* getBackButton() const { return m_BackButton; }
  CEGUI::Window* getProblemLabel() const { return m_ProblemLabel; }

 protected:
  void build() override;
  void onShow() override;

 private:
  // Why the box's name cannot be used (empty: it can); the button and the
  // label follow the answer.
  std::string checkName();
  void startWith(const std::string& name);

  std::shared_ptr<MenuGame> m_Game;
  CEGUI::Window* m_NameBox = nullptr;
  CEGUI::Window* m_NewGameButton = nullptr;
  CEGUI::Window* m_BackButton = nullptr;
  CEGUI::Window* m_ProblemLabel = nullptr;
};

}  // namespace grelk::gui
