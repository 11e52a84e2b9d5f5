#include "game/graphics/GraphicsDebugLines.h"

#include "framework/Gamestate.h"
#include "game/graphics/Graphics.h"

namespace grelk {

void GraphicsDebugLines::draw3DLine(const framework::Vector4d& start, const framework::Vector4d& end,
                                    const LineColour& colour) {
  if (const std::shared_ptr<Graphics> graphics = Gamestate::get().getGraphics()) {
    graphics->draw3DLine(start, end, colour.red, colour.green, colour.blue, colour.alpha);
  }
}

}  // namespace grelk
