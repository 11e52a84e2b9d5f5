#include "game/gui/MultiplayerOptions.h"

#include <CEGUI/CEGUI.h>

#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "game/assets/AssetNames.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"

namespace grelk::gui {

MultiplayerOptions::MultiplayerOptions() : GuiWindow(kMultiplayerOptions) {}

MultiplayerOptions::~MultiplayerOptions() = default;

void MultiplayerOptions::build() {
  // The layout's texts are English; the recorded ones follow the language.
  CEGUI::Window* layout = loadLayout(assets::layoutMultiplayerOptions);
  m_Join = layout->getChild("Join");
  m_Host = layout->getChild("Host");
  m_OpenLan = layout->getChild("OpenLAN");
  m_Back = layout->getChild("Back");
  setWindowText(TEXT_MULTIPLAYER, layout->getChild("Title"));
  setWindowText(TEXT_JOIN_GAME, m_Join);
  setWindowText(TEXT_HOST_GAME, m_Host);
  setWindowText(TEXT_OPEN_TO_LAN, m_OpenLan);
  setWindowText(TEXT_BACK, m_Back);
  m_OpenLan->subscribeEvent(CEGUI::Window::EventMouseClick,
                            CEGUI::Event::Subscriber(&MultiplayerOptions::onOpenLan, this));
  m_Back->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(&MultiplayerOptions::onBack, this));
}

void MultiplayerOptions::onShow() {
  GuiWindow::onShow();
  // Games on the local network are listened for from the first opening on.
  if (!m_LanListenerRequested.exchange(true)) sendToGame(framework::messages::ListenForLanGamesMessage());
}

bool MultiplayerOptions::onOpenLan(const CEGUI::EventArgs&) {
  sendToGame(framework::messages::OpenToLanMessage());
  return true;
}

bool MultiplayerOptions::onBack(const CEGUI::EventArgs&) {
  sendToGame(GuiMessage(GuiData::kShow, kStartMenu));
  return true;
}

}  // namespace grelk::gui
