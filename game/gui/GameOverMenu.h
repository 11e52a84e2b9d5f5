#pragma once
// The game-over window (type 11), opened when the player dies: "You died!",
// Respawn and Main menu, over a half-transparent serpent panel.
//
// Respawn, in this order, through the window's Processing: hide the menus
// (226), back to the game (221: open the inventory window), play resumes
// (216), respawn (213, the World puts the player back at its start); then,
// on the player's own dispatcher, full health (7) and full fuel (8). Main
// menu opens the start menu.
#include "game/gui/GuiWindow.h"

namespace CEGUI {
class EventArgs;
}

namespace grelk::gui {

class GameOverMenu : public GuiWindow {
 public:
  GameOverMenu();
  ~GameOverMenu() override;

  // GUI worker (the toolkit's click handlers); true: the click is handled.
  bool onRespawn(const CEGUI::EventArgs& args);
  bool onMainMenu(const CEGUI::EventArgs& args);

  // GUI worker, after build.
  CEGUI::Window* getHeading() const { return m_Heading; }
  CEGUI::Window* getRespawnButton() const { return m_RespawnButton; }
  CEGUI::Window* getMainMenuButton() const { return m_MainMenuButton; }

 protected:
  void build() override;

 private:
  CEGUI::Window* m_Heading = nullptr;
  CEGUI::Window* m_RespawnButton = nullptr;
  CEGUI::Window* m_MainMenuButton = nullptr;
};

}  // namespace grelk::gui
