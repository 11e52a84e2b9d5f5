#pragma once
// Placing the widgets of the menus built in code: every position and size
// is a part of the parent (relative units, no pixel offsets). GUI worker.
namespace CEGUI {
class Window;
}

namespace grelk::gui {

class GuiWindow;

void placeWidget(CEGUI::Window* widget, float x, float y, float width, float height);
// The semi-transparent serpent panel over the window's root, and inside it
// an opaque container for the menu's own widgets, which it returns.
CEGUI::Window* addMenuPanel(GuiWindow& window);

}  // namespace grelk::gui
