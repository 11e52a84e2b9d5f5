#pragma once
// The red experience text over the HUD as the hint host sees it: the
// hints' ExperienceDisplay, carried out by one ExperienceTextWindow on the
// GUI thread of a GuiContext. Making it queues the window's creation, so
// every gain queued after finds the window made; each gain and each refresh
// of a pending text is queued to the GUI thread holding the window weakly;
// release queues the window's destruction, once, holding the window itself
// (a stopped GUI thread runs nothing, and the toolkit's teardown then takes
// the window). Until it is released, a change of language renders the
// lines on show again (queued the same way).
//
// The program entry plugs processWideMaker() into the hints; tests hand a
// host makerFor(their context).
#include <atomic>
#include <memory>

#include "game/gui/ExperienceTextWindow.h"
#include "game/gui/GuiContext.h"
#include "game/gui/TextTable.h"
#include "game/player/hints/ExperienceDisplay.h"

namespace grelk::gui {

class ExperienceTextDisplay : public ExperienceDisplay {
 public:
  explicit ExperienceTextDisplay(std::shared_ptr<GuiContext> gui);
  ~ExperienceTextDisplay() override;

  void show(std::int32_t points) override;
  void refresh() override;
  void release() override;

  // The window (for the GUI thread's eyes: it is the toolkit's).
  const std::shared_ptr<ExperienceTextWindow>& getWindow() const { return m_Window; }

  // Makes a display on the given context; nothing without one.
  static ExperienceDisplayMaker makerFor(std::shared_ptr<GuiContext> gui);
  // Makes a display on the process's context (getGuiContext) as it is when
  // asked; nothing while there is none.
  static ExperienceDisplayMaker processWideMaker();

 private:
  const std::shared_ptr<GuiContext> m_Gui;
  const std::shared_ptr<ExperienceTextWindow> m_Window;
  std::atomic<bool> m_Released{false};
  LanguageListenerId m_LanguageListener = 0;
};

}  // namespace grelk::gui
