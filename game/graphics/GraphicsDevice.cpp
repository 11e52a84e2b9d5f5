#include "game/graphics/GraphicsDevice.h"

#include "game/graphics/DisplayLoss.h"
#include "game/graphics/WindowMinimumSize.h"

namespace grelk {

using namespace irr;

SIrrlichtCreationParameters GraphicsDevice::parameters(video::E_DRIVER_TYPE driverType,
                                                       const core::dimension2du& windowSize) {
  SIrrlichtCreationParameters p;
  p.DeviceType = EIDT_BEST;
  p.DriverType = driverType;
  p.WindowSize = windowSize;
  p.Bits = 32;
  // The engine gives its render targets exactly this many depth bits (the
  // window gets at least as many).
  p.ZBufferBits = 24;
  p.Fullscreen = false;
  p.Stencilbuffer = true;
  p.Vsync = false;
  p.LoggingLevel = ELL_WARNING;
  return p;
}

bool GraphicsDevice::create(video::E_DRIVER_TYPE driverType, const core::dimension2du& windowSize,
                            IEventReceiver* receiver) {
  SIrrlichtCreationParameters p = parameters(driverType, windowSize);
  auto keyText = std::make_unique<KeyTextReceiver>(receiver, m_KeyText);
  p.EventReceiver = receiver ? static_cast<IEventReceiver*>(keyText.get()) : nullptr;
  IrrlichtDevice* device = createDeviceEx(p);
  if (!device) return false;
  // The null driver has no window to size.
  if (p.DriverType != video::EDT_NULL) {
    device->setResizable(true);
    // The window manager keeps it from growing smaller than the menus need.
    setMinimumWindowSize(device);
    device->maximizeWindow();
  }
  m_Device = device;
  // The receiver of a device replaced stays with it: the old device is never
  // dropped while it may still deliver (see release).
  if (receiver) m_KeyTextReceivers.push_back(std::move(keyText));
  return true;
}

void GraphicsDevice::release() {
  if (!m_Device || displayWasLost()) return;
  m_Device->drop();
  m_Device = nullptr;
}

bool GraphicsDevice::run() {
  if (!m_Device) return false;
  m_KeyText.peek(x11Display());
  const bool open = m_Device->run();
  m_KeyText.clear();
  return open;
}

void* GraphicsDevice::x11Display() const {
  video::IVideoDriver* video = driver();
  if (!video || video->getDriverType() != video::EDT_OPENGL || displayWasLost()) return nullptr;
  return video->getExposedVideoData().OpenGLLinux.X11Display;
}

bool GraphicsDevice::isWindowActive() const { return m_Device && m_Device->isWindowActive(); }

void GraphicsDevice::setCaption(const std::wstring& caption) {
  if (m_Device) m_Device->setWindowCaption(caption.c_str());
}

void GraphicsDevice::injectLeftMouse(bool down) {
  if (!m_Device) return;
  const core::position2di at = m_Device->getCursorControl()->getPosition();
  SEvent event;
  event.EventType = EET_MOUSE_INPUT_EVENT;
  event.MouseInput.X = at.X;
  event.MouseInput.Y = at.Y;
  event.MouseInput.Wheel = 0.0f;
  event.MouseInput.Shift = false;
  event.MouseInput.Control = false;
  event.MouseInput.ButtonStates = EMBSM_LEFT;
  event.MouseInput.Event = down ? EMIE_LMOUSE_PRESSED_DOWN : EMIE_LMOUSE_LEFT_UP;
  m_Device->postEventFromUser(event);
}

bool GraphicsDevice::watchDisplayLoss(std::function<void()> onLost) {
  video::IVideoDriver* video = driver();
  if (!video || video->getDriverType() != video::EDT_OPENGL) return false;
  return grelk::watchDisplayLoss(video->getExposedVideoData().OpenGLLinux.X11Display, std::move(onLost));
}

}  // namespace grelk
