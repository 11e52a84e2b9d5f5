#pragma once
// The window and the engine device, a part of Graphics. Everything here
// runs on the render thread except where said. Irrlicht's rule holds: the
// device is dropped by whoever created it, here release(), and only when no
// render thread can draw with it any more.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/rendering/IrrlichtInclude.h"
#include "game/graphics/X11KeyText.h"

namespace grelk {

class GraphicsDevice {
 public:
  GraphicsDevice() = default;
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  // What the window is made with. Its depth buffer, and that of every
  // render target the effects draw the scene into, has 24 bits: the
  // camera sees from 0.001 to 1000 units, and at 16 bits two surfaces a
  // unit apart ten units away share a depth, so the rock behind a cave's
  // wall showed through it in jagged triangles.
  static irr::SIrrlichtCreationParameters parameters(irr::video::E_DRIVER_TYPE driverType,
                                                      const irr::core::dimension2du& windowSize);

  // Opens the window (resizable and maximised, except on the null driver).
  // A device made again replaces the current one only when it succeeds.
  bool create(irr::video::E_DRIVER_TYPE driverType, const irr::core::dimension2du& windowSize,
              irr::IEventReceiver* receiver);
  // Drops the device, unless its X display was lost (it can no longer be
  // closed then; the program ends without it).
  void release();

  bool exists() const { return m_Device != nullptr; }
  irr::IrrlichtDevice* device() const { return m_Device; }
  irr::video::IVideoDriver* driver() const { return m_Device ? m_Device->getVideoDriver() : nullptr; }
  irr::scene::ISceneManager* sceneManager() const { return m_Device ? m_Device->getSceneManager() : nullptr; }

  // Pumps the window's events, each key press with the character the
  // keyboard gave (X11KeyText.h); false once the window was closed.
  bool run();
  bool isWindowActive() const;
  void setCaption(const std::wstring& caption);
  // A left button press or release where the cursor is, as if the user
  // made it.
  void injectLeftMouse(bool down);
  // Watches the window's X display (OpenGL windows only); false when there
  // is nothing to watch.
  bool watchDisplayLoss(std::function<void()> onLost);

 private:
  void* x11Display() const;

  irr::IrrlichtDevice* m_Device = nullptr;
  X11KeyText m_KeyText;
  // In front of the receiver each device is made with; kept as long as
  // this object, since a replaced device is never dropped here.
  std::vector<std::unique_ptr<KeyTextReceiver>> m_KeyTextReceivers;
};

}  // namespace grelk
