/*
 * Holds the game's menus from create to release and passes calls on to them, doing nothing while
 * there are none. shutDown must come before release, which drops the pointer it needs.
 */
#include "game/graphics/WidgetHost.h"

#include "game/graphics/GraphicsEnvironment.h"

namespace grelk {

void WidgetHost::create(GraphicsEnvironment& environment, irr::IrrlichtDevice* device,
                        const std::shared_ptr<framework::Worker>& renderThread,
                        const std::shared_ptr<framework::irrlicht::IrrUtils>& utils,
                        const std::shared_ptr<GraphicsInput>& input) {
  m_Gui = environment.makeGui(renderThread, utils);
  if (!m_Gui) return;
  // The windows are built on the device, so it is set first.
  m_Gui->setDevice(device);
  m_Gui->createWindows();
  if (input) m_Gui->attachInput(input);
  environment.setGui(m_Gui);
}

void WidgetHost::hideAllWindows() {
  if (m_Gui) m_Gui->hideAllWindows();
}

void WidgetHost::render() {
  if (m_Gui) m_Gui->render();
}

void WidgetHost::shutDown() {
  if (m_Gui) m_Gui->release();
}

void WidgetHost::release() { m_Gui.reset(); }

}  // namespace grelk
