#pragma once
// What the menus built in code share: the backdrop they stand on, widgets
// placed by parts of their parent, and buttons with a recorded text that
// react to the toolkit's "MouseClick". GUI worker only.
#include <CEGUI/CEGUI.h>

#include "game/texts/Texts.h"

namespace grelk::gui {

class GuiWindow;

// A serpent panel at 80 per cent alpha on the window's root widget and,
// inside it, the container the menu's widgets go into. The container does
// not inherit alpha, so the widgets are drawn opaque on the translucent
// panel. Neither gets an area of its own (the skin's default).
CEGUI::Window* addMenuBackdrop(GuiWindow& window);

// Position and size as parts of the parent (no pixel offsets).
void placeRelative(CEGUI::Window* widget, float x, float y, float width, float height);

struct RelativeArea {
  float x, y, width, height;
};

// A button showing the text id (relabelled with the language), placed in
// the parent and added to it; onClick runs on "MouseClick".
CEGUI::Window* addMenuButton(GuiWindow& window, CEGUI::Window* parent, Texts text, RelativeArea area,
                             CEGUI::Event::Subscriber onClick);

// The widget's text as UTF-8.
std::string utf8Text(const CEGUI::Window* widget);

}  // namespace grelk::gui
