#pragma once
// The window cursor over the engine's cursor control, read from the device
// at every call: the device may be made again, and a cursor kept from the
// old one would point into freed memory. Without a device (before the
// window, after it is gone) every call does nothing.
#include <memory>

#include "game/graphics/WindowCursor.h"

namespace grelk {

class GraphicsDevice;

class EngineCursor : public WindowCursor {
 public:
  explicit EngineCursor(std::weak_ptr<GraphicsDevice> device);

  CursorPoint position() const override;
  void moveTo(int x, int y) override;
  void moveToCentre() override;
  void setVisible(bool visible) override;

 private:
  std::weak_ptr<GraphicsDevice> m_Device;
};

}  // namespace grelk
