/*
 * Resolves the engine's cursor control through a weak device pointer for each single call and
 * passes the request on. The raw control pointer is used at once and never stored.
 */
#include "game/graphics/EngineCursor.h"

#include "game/graphics/GraphicsDevice.h"

namespace grelk {

namespace engine_cursor {

irr::gui::ICursorControl* cursorOf(const std::weak_ptr<GraphicsDevice>& weak) {
  const std::shared_ptr<GraphicsDevice> device = weak.lock();
  irr::IrrlichtDevice* engine = device ? device->device() : nullptr;
  return engine ? engine->getCursorControl() : nullptr;
}

}  // namespace engine_cursor

EngineCursor::EngineCursor(std::weak_ptr<GraphicsDevice> device) : m_Device(std::move(device)) {}

CursorPoint EngineCursor::position() const {
  irr::gui::ICursorControl* cursor = engine_cursor::cursorOf(m_Device);
  // Without a cursor the caller gets a default CursorPoint, not an error.
  if (!cursor) return {};
  const irr::core::position2di at = cursor->getPosition();
  return {at.X, at.Y};
}

void EngineCursor::moveTo(int x, int y) {
  if (irr::gui::ICursorControl* cursor = engine_cursor::cursorOf(m_Device)) cursor->setPosition(x, y);
}

void EngineCursor::moveToCentre() {
  // The float arguments pick the overload that takes fractions of the window, so 0.5 is the middle
  // at any size.
  if (irr::gui::ICursorControl* cursor = engine_cursor::cursorOf(m_Device)) cursor->setPosition(0.5f, 0.5f);
}

void EngineCursor::setVisible(bool visible) {
  if (irr::gui::ICursorControl* cursor = engine_cursor::cursorOf(m_Device)) cursor->setVisible(visible);
}

}  // namespace grelk
