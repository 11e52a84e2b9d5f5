/*
 * Each switch locks the weak pointer for its own call, so the Graphics cannot be destroyed halfway
 * through it and is not kept alive between calls. The debug text switch flips the Graphics' info
 * panels.
 */
#include "game/input/DisplaySwitches.h"

#include "game/graphics/Graphics.h"

namespace grelk {

void GraphicsDisplaySwitches::toggleAlternateView() {
  if (const std::shared_ptr<Graphics> graphics = m_Graphics.lock()) graphics->toggleAlternateView();
}

void GraphicsDisplaySwitches::toggleDebugText() {
  if (const std::shared_ptr<Graphics> graphics = m_Graphics.lock()) graphics->toggleInfoPanels();
}

void GraphicsDisplaySwitches::toggleEffects() {
  if (const std::shared_ptr<Graphics> graphics = m_Graphics.lock()) graphics->toggleEffects();
}

void GraphicsDisplaySwitches::takeScreenshot() {
  if (const std::shared_ptr<Graphics> graphics = m_Graphics.lock()) graphics->takeScreenshot();
}

}  // namespace grelk
