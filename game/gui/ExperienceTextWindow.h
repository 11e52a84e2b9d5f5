#pragma once
// The small red text over the HUD that shows each experience gain or spend
// ("+ 12 XP", "-30 XP") for about two seconds; gains that follow within that
// time pile up as further lines.
//
// States: idle (nothing pending, detached) -> pending (showExperience: text
// set, still detached) -> visible (next refresh: attached to the HUD root,
// the two seconds start) -> idle (hide at the first refresh at least 2.0 s
// after attaching). A gain while pending or visible detaches at once, keeps
// the old lines, adds its own and is pending again. The lines are kept as
// their points, so that a change of language renders them again (relabel)
// with the same points.
//
// Threads: everything but isPending runs on the GUI thread (the context's
// worker); isPending may be asked from any thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/gui/GuiContext.h"

namespace grelk {

class ExperienceTextWindow {
 public:
  explicit ExperienceTextWindow(std::shared_ptr<gui::GuiContext> gui);

  // Makes the toolkit window: an eighth of the screen wide, 75 pixels high,
  // centred, its top a quarter down the screen; attached nowhere yet.
  void create();
  void showExperience(std::int32_t points);
  // The lines pending or visible in the current language, points kept.
  void relabel();
  void refresh();
  void hide();
  // Detaches and destroys the toolkit window; afterwards every call above
  // does nothing.
  void destroy();

  // A text has been set and is pending or visible.
  bool isPending() const { return m_Shown.load(); }
  // The toolkit window, or none before create and after destroy.
  CEGUI::Window* getWindow() const { return m_HintWindow; }

  // The line of one gain, UTF-8, in the current language: "+ 12 XP" for a
  // gain, "-30 XP" or "0 XP" else.
  static std::string formatPoints(std::int32_t points);
  // The lines of the gains, one a line, in the current language.
  static std::string formatLines(const std::vector<std::int32_t>& points);

  static constexpr float kHeight = 75.0f;

 private:
  const std::shared_ptr<gui::GuiContext> m_Gui;
  CEGUI::Window* m_HintWindow = nullptr;
  std::atomic<bool> m_Shown{false};
  std::vector<std::int32_t> m_Points;  // the gains of the lines pending or visible
  double m_LastChange;
  bool m_Detached = true;
};

}  // namespace grelk
