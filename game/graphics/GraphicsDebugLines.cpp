/*
 * Hands each physics debug line to a Graphics container, with its colour split into four channels.
 */
#include "game/graphics/GraphicsDebugLines.h"

#include "framework/Gamestate.h"
#include "game/graphics/Graphics.h"

namespace grelk {

GraphicsDebugLines::GraphicsDebugLines(std::weak_ptr<Graphics> graphics)
    : m_Given(true), m_Graphics(std::move(graphics)) {}

void GraphicsDebugLines::draw3DLine(const framework::Vector4d& start, const framework::Vector4d& end,
                                    const LineColour& colour) {
  // The shared pointer keeps the container alive until the call returns, even if its owner lets go
  // meanwhile.
  const std::shared_ptr<Graphics> graphics = m_Given ? m_Graphics.lock() : Gamestate::get().getGraphics();
  if (graphics) {
    graphics->draw3DLine(start, end, colour.red, colour.green, colour.blue, colour.alpha);
  }
}

}  // namespace grelk
