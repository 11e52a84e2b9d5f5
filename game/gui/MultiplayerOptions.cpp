#include "game/gui/MultiplayerOptions.h"

#include <CEGUI/CEGUI.h>

#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "game/assets/AssetNames.h"
#include "game/gui/WindowTypes.h"

namespace grelk::gui {

MultiplayerOptions::MultiplayerOptions() : GuiWindow(kMultiplayerOptions) {}

MultiplayerOptions::~MultiplayerOptions() = default;

void MultiplayerOptions::build() {
  // The children's texts are the layout's own.
  CEGUI::Window* layout = loadLayout(assets::layoutMultiplayerOptions);
  m_Join = layout->getChild("Join");
  m_Host = layout->getChild("Host");
  m_OpenLan = layout->getChild("OpenLAN");
  m_Back = layout->getChild("Back");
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
