#pragma once
// The options window (type 6, opened from the start menu): whether the
// anonymous statistics go to the developers on exit, a list of key
// bindings, and Back, which writes "settings.cfg" and returns to the start
// menu. Its widgets come from "OptionsMenu.layout".
//
// The toggle shows the setting as the file had it when the window was
// built; a change is kept in memory at once and written by Back (or by the
// settings' own save at exit).
#include <memory>
#include <string>

#include "game/gui/GuiWindow.h"

namespace CEGUI {
class EventArgs;
class MultiColumnList;
class ToggleButton;
}  // namespace CEGUI

namespace grelk::gui {

class MenuSettings;

class OptionsMenu : public GuiWindow {
 public:
  // Without settings the toggle shows "allowed" and changes nothing.
  explicit OptionsMenu(std::shared_ptr<MenuSettings> settings);
  ~OptionsMenu() override;

  // GUI worker: the toolkit's event handlers.
  bool onSendStatsChanged(const CEGUI::EventArgs& args);
  bool onBack(const CEGUI::EventArgs& args);

  // GUI worker, after build.
  CEGUI::Window* getBackButton() const { return m_BackButton; }
  CEGUI::ToggleButton* getStatsToggle() const { return m_StatsToggle; }
  CEGUI::MultiColumnList* getKeyBindingList() const { return m_KeyBindingList; }

 protected:
  void build() override;

 private:
  std::shared_ptr<MenuSettings> m_Settings;
  CEGUI::Window* m_BackButton = nullptr;
  CEGUI::ToggleButton* m_StatsToggle = nullptr;
  CEGUI::MultiColumnList* m_KeyBindingList = nullptr;
};

}  // namespace grelk::gui
