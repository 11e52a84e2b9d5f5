#pragma once
// Windows built in code are placed in relative units of their parent only
// (scale parts, zero pixel offsets), so they follow any screen size.
#include <CEGUI/UDim.h>
#include <CEGUI/Window.h>

namespace grelk::gui {

inline CEGUI::USize relativeSize(float width, float height) {
  return CEGUI::USize(CEGUI::UDim(width, 0.0f), CEGUI::UDim(height, 0.0f));
}

inline CEGUI::UVector2 relativePosition(float x, float y) {
  return CEGUI::UVector2(CEGUI::UDim(x, 0.0f), CEGUI::UDim(y, 0.0f));
}

// Position first, then size.
inline void placeRelative(CEGUI::Window* widget, float x, float y, float width, float height) {
  widget->setPosition(relativePosition(x, y));
  widget->setSize(relativeSize(width, height));
}

}  // namespace grelk::gui
