#pragma once
// The multiplayer window (type 12, opened from the start menu; its widgets
// come from "MultiplayerOptions.layout"). The first time it is shown it asks
// the network side to listen for games announced on the local network
// (184), once per run; "OpenLAN" asks it to open the running game to the
// local network (183); "Join" asks it to join the LAN game heard (190);
// Back opens the start menu. "Host" is kept for later and does nothing yet.
// The status line under "OpenLAN" says what the network side answered
// (186: open on a port, the port taken, no local network, a game heard at
// an address, no game heard yet, joining, joined, could not join, the
// joined game ended), in the
// current language. The window only sends: sockets open and fail on the
// network side's own threads.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "framework/messages/catalogue/NetworkMessages.h"

#include "game/gui/GuiWindow.h"

namespace CEGUI {
class EventArgs;
}

namespace grelk::gui {

class MultiplayerOptions : public GuiWindow {
 public:
  MultiplayerOptions();
  ~MultiplayerOptions() override;

  // GUI worker (the toolkit's click handlers); true: the click is handled.
  bool onOpenLan(const CEGUI::EventArgs& args);
  bool onJoin(const CEGUI::EventArgs& args);
  bool onBack(const CEGUI::EventArgs& args);

  // GUI worker, after build.
  CEGUI::Window* getJoinButton() const { return m_Join; }
  CEGUI::Window* getHostButton() const { return m_Host; }
  CEGUI::Window* getOpenLanButton() const { return m_OpenLan; }
  CEGUI::Window* getBackButton() const { return m_Back; }
  CEGUI::Window* getStatusLine() const { return m_Status; }

 protected:
  void build() override;
  void onShow() override;

 private:
  std::shared_ptr<MultiplayerOptions> self();
  void subscribe();
  // GUI worker: the status line from the last answer, in the current language.
  void showLanStatus();

  CEGUI::Window* m_Join = nullptr;
  CEGUI::Window* m_Host = nullptr;
  CEGUI::Window* m_OpenLan = nullptr;
  CEGUI::Window* m_Back = nullptr;
  CEGUI::Window* m_Status = nullptr;
  // GUI worker only.
  framework::messages::LanStatusMessage m_LanStatus;
  std::vector<boost::signals2::scoped_connection> m_Subscriptions;
  std::atomic<bool> m_LanListenerRequested{false};
};

}  // namespace grelk::gui
