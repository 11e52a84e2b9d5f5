/*
 * Looks up the story screen's widgets once in build, then writes their texts in onShow, in
 * whatever language is current at that moment; Continue ends the screen with two messages and
 * touches no widget itself.
 */
#include "game/gui/NewGameInfoMenu.h"

#include <CEGUI/CEGUI.h>

#include "framework/messages/catalogue/GuiMessages.h"
#include "game/assets/AssetNames.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"

namespace grelk::gui {

NewGameInfoMenu::NewGameInfoMenu() : GuiWindow(kNewGameInfoMenu) {}

NewGameInfoMenu::~NewGameInfoMenu() = default;

void NewGameInfoMenu::build() {
  CEGUI::Window* layout = loadLayout(assets::layoutNewGameInfo);
  m_Description = layout->getChild("Description");
  m_ContinueButton = layout->getChild("Continue");
  m_ContinueButton->subscribeEvent(CEGUI::PushButton::EventClicked,
                                   CEGUI::Event::Subscriber(&NewGameInfoMenu::onContinue, this));
}

void NewGameInfoMenu::onShow() {
  GuiWindow::onShow();
  // The pointers are null until build has found the widgets, so a call before that changes no
  // text.
  if (m_Description) m_Description->setText(getText(TEXT_NEW_GAME_STORY));
  if (m_ContinueButton) m_ContinueButton->setText(getText(TEXT_CONTINUE));
}

bool NewGameInfoMenu::onContinue(const CEGUI::EventArgs&) {
  // The hints first, so that they are there when the game shows.
  sendToGame(framework::messages::StoryContinuedMessage());
  sendToGame(GuiMessage(GuiData::kShow, kInventoryWindow));
  return true;
}

}  // namespace grelk::gui
