/*
 * Builds the widgets shown after a death and turns their two clicks into messages. The base class
 * runs build once on the GUI worker; from then on control arrives only through the click handlers.
 * Both handlers send to the window's Processing, and the respawn one also addresses the player
 * entity directly.
 */
#include "game/gui/GameOverMenu.h"

#include <CEGUI/CEGUI.h>

#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/platform/Logging.h"
#include "game/gui/TextTable.h"
#include "game/gui/WidgetPlacement.h"
#include "game/gui/WindowTypes.h"

namespace grelk::gui {

GameOverMenu::GameOverMenu() : GuiWindow(kGameOverMenu) {}

GameOverMenu::~GameOverMenu() = default;

void GameOverMenu::build() {
  CEGUI::Window* backdrop = addBackdrop(*this);

  CEGUI::Window* heading = createStaticText();
  place(heading, {0.4f, 0.3f}, {0.2f, 0.1f});
  setWindowText(TEXT_YOU_DIED, heading);
  setHorzCentred(heading);
  setVertCentred(heading);
  backdrop->addChild(heading);
  m_Heading = heading;

  // The subscription holds a plain pointer to this menu and does not keep it alive, so the menu
  // must outlive any click on the button.
  const auto addButton = [&](Relative at, Texts text, bool (GameOverMenu::*onClick)(const CEGUI::EventArgs&)) {
    CEGUI::Window* button = createButton();
    place(button, at, {0.15f, 0.1f});
    setWindowText(text, button);
    button->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(onClick, this));
    backdrop->addChild(button);
    return button;
  };
  // With a width of 0.15 the buttons span 0.30 to 0.45 and 0.55 to 0.70, which leaves them
  // symmetric about 0.5.
  m_RespawnButton = addButton({0.3f, 0.5f}, TEXT_RESPAWN, &GameOverMenu::onRespawn);
  m_MainMenuButton = addButton({0.55f, 0.5f}, TEXT_MAIN_MENU, &GameOverMenu::onMainMenu);
}

bool GameOverMenu::onRespawn(const CEGUI::EventArgs&) {
  namespace msg = framework::messages;
  sendToGame(msg::HideMenusMessage());
  sendToGame(GuiMessage(GuiData::kShow, kInventoryWindow));
  sendToGame(msg::ResumePlayMessage());
  sendToGame(msg::RespawnMessage());
  // The window opens only on the player's death, but a game that ended in
  // between leaves no player to heal: the World's respawn does nothing then
  // either.
  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  // The four messages above have already gone out by now, so only the healing and refuelling are
  // skipped.
  if (!player) {
    GRELK_WARN("Respawn chosen with no player in the game");
    return true;
  }
  player->sendMessage(msg::RestoreHealthMessage());
  player->sendMessage(msg::RefillFuelMessage());
  return true;
}

bool GameOverMenu::onMainMenu(const CEGUI::EventArgs&) {
  sendToGame(GuiMessage(GuiData::kShow, kStartMenu));
  return true;
}

}  // namespace grelk::gui
