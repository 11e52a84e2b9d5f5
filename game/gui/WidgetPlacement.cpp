/*
 * Sets widget rectangles as fractions of the parent and builds the two-layer backdrop, a
 * translucent panel with an opaque container inside it.
 */
#include "game/gui/WidgetPlacement.h"

#include <CEGUI/CEGUI.h>

namespace grelk::gui {

namespace {

constexpr float kBackdropAlpha = 0.8f;

}  // namespace

// The pixel offsets stay 0, so a place follows its parent's size: x = 0.25 in a parent 800 pixels
// wide is pixel 200.
void place(CEGUI::Window* widget, Relative position, Relative size) {
  widget->setPosition(CEGUI::UVector2(CEGUI::UDim(position.x, 0.0f), CEGUI::UDim(position.y, 0.0f)));
  widget->setSize(CEGUI::USize(CEGUI::UDim(size.x, 0.0f), CEGUI::UDim(size.y, 0.0f)));
}

CEGUI::Window* addBackdrop(GuiWindow& window) {
  CEGUI::Window* panel = window.createSerpentPanel();
  // Both cover the whole display, so the menu's places are screen places.
  place(panel, {0.0f, 0.0f}, {1.0f, 1.0f});
  panel->setAlpha(kBackdropAlpha);
  window.getRootWindow()->addChild(panel);
  CEGUI::Window* container = window.createDefaultWindow();
  place(container, {0.0f, 0.0f}, {1.0f, 1.0f});
  // Otherwise the panel's 0.8 would multiply into the alpha of each widget put into the container.
  container->setInheritsAlpha(false);
  panel->addChild(container);
  return container;
}

}  // namespace grelk::gui
