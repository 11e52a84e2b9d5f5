#pragma once
// The multiplayer window (type 12, opened from the start menu; its widgets
// come from "MultiplayerOptions.layout"). The first time it is shown it asks
// the network side to listen for games announced on the local network
// (184), once per run; "OpenLAN" asks it to open the running game to the
// local network (183); Back opens the start menu. "Join" and "Host" are
// kept for later and do nothing yet.
#include <atomic>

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
  bool onBack(const CEGUI::EventArgs& args);

  // GUI worker, after build.
  CEGUI::Window* getJoinButton() const { return m_Join; }
  CEGUI::Window* getHostButton() const { return m_Host; }
  CEGUI::Window* getOpenLanButton() const { return m_OpenLan; }
  CEGUI::Window* getBackButton() const { return m_Back; }

 protected:
  void build() override;
  void onShow() override;

 private:
  CEGUI::Window* m_Join = nullptr;
  CEGUI::Window* m_Host = nullptr;
  CEGUI::Window* m_OpenLan = nullptr;
  CEGUI::Window* m_Back = nullptr;
  std::atomic<bool> m_LanListenerRequested{false};
};

}  // namespace grelk::gui
