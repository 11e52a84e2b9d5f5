#pragma once
// Placing a menu's widgets: positions and sizes relative to the parent
// (scale only, no pixel offset), and the backdrop that menus drawn over the
// game stand on. GUI worker only.
#include "game/gui/GuiWindow.h"

namespace grelk::gui {

struct Relative {
  float x;
  float y;
};

// Position, then size, both relative to the parent.
void place(CEGUI::Window* widget, Relative position, Relative size);

// A half-transparent serpent panel (alpha 0.8) under the window's root,
// holding a full-size container that does not inherit the panel's alpha:
// the menu's widgets go into the returned container and stay opaque.
CEGUI::Window* addBackdrop(GuiWindow& window);

}  // namespace grelk::gui
