#pragma once
// The least the game's overlays need of the widget toolkit: the GUI thread
// (the render thread, where every toolkit call runs), the HUD's root window
// that overlays attach to, the screen size in pixels, and making and
// destroying toolkit windows.
//
// Data flow: the GUI set-up makes one context once the toolkit runs and
// stores it with setGuiContext; the experience text over the HUD
// (ExperienceTextDisplay) takes it from there when a new game begins (or is
// handed one directly) and does all its window work through runOnGui.
//
// Threads: runOnGui may be called from any thread; everything else only on
// the GUI thread.
#include <CEGUI/Size.h>
#include <CEGUI/String.h>

#include <functional>
#include <memory>

#include "framework/Worker.h"

namespace CEGUI {
class Window;
}

namespace grelk::gui {

class GuiContext {
 public:
  using ScreenSize = std::function<CEGUI::Sizef()>;

  // The screen size defaults to the toolkit renderer's display size, which
  // follows the rendering engine's screen.
  GuiContext(std::shared_ptr<framework::Worker> guiWorker, CEGUI::Window* hudRoot,
             ScreenSize screenSize = ScreenSize());

  const std::shared_ptr<framework::Worker>& getWorker() const { return m_Worker; }
  // On the GUI thread at once, else queued there without waiting. Posted
  // calls must hold their owners weakly (framework::Worker::invokeWhileAlive).
  void runOnGui(const framework::Worker::Call& call) const;

  // The window overlays attach to (the HUD's "DefaultWindow").
  CEGUI::Window* getHudRoot() const { return m_HudRoot; }
  CEGUI::Sizef getScreenSize() const;
  // A window of the toolkit type with a generated name, attached nowhere.
  CEGUI::Window* createWindow(const CEGUI::String& type) const;
  // Detached from its parent, then destroyed by the window manager.
  void destroyWindow(CEGUI::Window* window) const;

 private:
  std::shared_ptr<framework::Worker> m_Worker;
  CEGUI::Window* m_HudRoot;
  ScreenSize m_ScreenSize;
};

// The process's GUI context: empty until the GUI set-up stores one.
void setGuiContext(std::shared_ptr<GuiContext> context);
std::shared_ptr<GuiContext> getGuiContext();

}  // namespace grelk::gui
