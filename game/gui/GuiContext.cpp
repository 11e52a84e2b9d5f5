#include "game/gui/GuiContext.h"

#include <CEGUI/Renderer.h>
#include <CEGUI/System.h>
#include <CEGUI/Window.h>
#include <CEGUI/WindowManager.h>

#include <mutex>
#include <utility>

namespace grelk::gui {

GuiContext::GuiContext(std::shared_ptr<framework::Worker> guiWorker, CEGUI::Window* hudRoot, ScreenSize screenSize)
    : m_Worker(std::move(guiWorker)), m_HudRoot(hudRoot), m_ScreenSize(std::move(screenSize)) {}

void GuiContext::runOnGui(const framework::Worker::Call& call) const {
  if (m_Worker) m_Worker->invoke(call);
}

CEGUI::Sizef GuiContext::getScreenSize() const {
  if (m_ScreenSize) return m_ScreenSize();
  CEGUI::System* system = CEGUI::System::getSingletonPtr();
  if (!system || !system->getRenderer()) return CEGUI::Sizef(0.0f, 0.0f);
  return system->getRenderer()->getDisplaySize();
}

CEGUI::Window* GuiContext::createWindow(const CEGUI::String& type) const {
  return CEGUI::WindowManager::getSingleton().createWindow(type);
}

void GuiContext::destroyWindow(CEGUI::Window* window) const {
  // The window may be gone already: the GUI's release destroys the HUD root
  // with every overlay still attached to it, and the toolkit itself may
  // have ended. isAlive only compares the address with the live windows.
  CEGUI::WindowManager* windows = CEGUI::WindowManager::getSingletonPtr();
  if (!window || !windows || !windows->isAlive(window)) return;
  if (CEGUI::Window* parent = window->getParent()) parent->removeChild(window);
  windows->destroyWindow(window);
}

namespace gui_context {

std::mutex& slotLock() {
  static std::mutex lock;
  return lock;
}
std::shared_ptr<GuiContext>& slot() {
  static std::shared_ptr<GuiContext> context;
  return context;
}

}  // namespace gui_context

void setGuiContext(std::shared_ptr<GuiContext> context) {
  std::lock_guard<std::mutex> lock(gui_context::slotLock());
  gui_context::slot() = std::move(context);
}

std::shared_ptr<GuiContext> getGuiContext() {
  std::lock_guard<std::mutex> lock(gui_context::slotLock());
  return gui_context::slot();
}

}  // namespace grelk::gui
