#pragma once
// The host of the widget toolkit, a part of Graphics: it has the menus made
// by the game (GraphicsEnvironment::makeGui), lets them build their windows
// on the device, hides them at start and draws them over every frame. All of
// it on the render thread.
#include <memory>

#include "framework/rendering/IrrlichtInclude.h"

namespace framework {
class Worker;
namespace irrlicht {
class IrrUtils;
}
}  // namespace framework

namespace grelk {

class GraphicsEnvironment;
class GraphicsGui;
class GraphicsInput;

class WidgetHost {
 public:
  // Makes the menus and their windows and lets the window input feed them;
  // without menus from the game the host stays empty.
  void create(GraphicsEnvironment& environment, irr::IrrlichtDevice* device,
              const std::shared_ptr<framework::Worker>& renderThread,
              const std::shared_ptr<framework::irrlicht::IrrUtils>& utils,
              const std::shared_ptr<GraphicsInput>& input);
  void hideAllWindows();
  void render();
  // Render thread, before the device goes: the menus let go of the toolkit.
  void shutDown();
  void release();

 private:
  std::shared_ptr<GraphicsGui> m_Gui;
};

}  // namespace grelk
