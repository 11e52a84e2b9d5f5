/*
 * Carries calls from the hint code over to one text window by queuing them on the GUI context's
 * worker, so the callers never touch a widget. Creation is queued in the constructor, ahead of the
 * first gain. Once release has set the released flag, show and refresh queue nothing more. The two
 * makers differ in when the context is picked: once, as the maker is made, or anew at each call.
 */
#include "game/gui/ExperienceTextDisplay.h"

#include <utility>

#include "framework/Worker.h"

namespace grelk::gui {

ExperienceTextDisplay::ExperienceTextDisplay(std::shared_ptr<GuiContext> gui)
    : m_Gui(std::move(gui)), m_Window(std::make_shared<ExperienceTextWindow>(m_Gui)) {
  const auto worker = m_Gui ? m_Gui->getWorker() : nullptr;
  if (!worker) return;
  worker->invokeWhileAlive(m_Window, &ExperienceTextWindow::create);
  // The listener holds the window and the worker weakly, and is removed at
  // release (or with the display, whichever comes first).
  m_LanguageListener = addLanguageChangeListener(
      [weakWorker = std::weak_ptr<framework::Worker>(worker), weakWindow = std::weak_ptr<ExperienceTextWindow>(m_Window)] {
        if (const auto gui = weakWorker.lock()) gui->invokeWhileAlive(weakWindow, &ExperienceTextWindow::relabel);
      });
}

ExperienceTextDisplay::~ExperienceTextDisplay() { removeLanguageChangeListener(m_LanguageListener); }

void ExperienceTextDisplay::show(std::int32_t points) {
  if (m_Released.load()) return;
  if (const auto worker = m_Gui ? m_Gui->getWorker() : nullptr)
    worker->invokeWhileAlive(m_Window, &ExperienceTextWindow::showExperience, points);
}

void ExperienceTextDisplay::refresh() {
  // isPending is read on the caller's thread, so an idle display queues nothing. A gain still
  // waiting in the queue does not count as pending yet; a later refresh attaches it.
  if (m_Released.load() || !m_Window->isPending()) return;
  if (const auto worker = m_Gui ? m_Gui->getWorker() : nullptr)
    worker->invokeWhileAlive(m_Window, &ExperienceTextWindow::refresh);
}

void ExperienceTextDisplay::release() {
  // The exchange lets only the first of several release calls through, even when they come from
  // different threads.
  if (m_Released.exchange(true) || !m_Gui) return;
  removeLanguageChangeListener(m_LanguageListener);
  m_Gui->runOnGui([window = m_Window] { window->destroy(); });
}

ExperienceDisplayMaker ExperienceTextDisplay::makerFor(std::shared_ptr<GuiContext> gui) {
  return [gui]() -> std::shared_ptr<ExperienceDisplay> {
    return gui ? std::make_shared<ExperienceTextDisplay>(gui) : nullptr;
  };
}

ExperienceDisplayMaker ExperienceTextDisplay::processWideMaker() {
  return []() -> std::shared_ptr<ExperienceDisplay> {
    const std::shared_ptr<GuiContext> gui = getGuiContext();
    return gui ? std::make_shared<ExperienceTextDisplay>(gui) : nullptr;
  };
}

}  // namespace grelk::gui
