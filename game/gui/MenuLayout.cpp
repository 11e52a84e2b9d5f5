#include "game/gui/MenuLayout.h"

#include <CEGUI/CEGUI.h>

#include "game/gui/GuiWindow.h"

namespace grelk::gui {

namespace {

constexpr float kPanelAlpha = 0.8f;

}  // namespace

void placeWidget(CEGUI::Window* widget, float x, float y, float width, float height) {
  widget->setPosition(CEGUI::UVector2(CEGUI::UDim(x, 0.0f), CEGUI::UDim(y, 0.0f)));
  widget->setSize(CEGUI::USize(CEGUI::UDim(width, 0.0f), CEGUI::UDim(height, 0.0f)));
}

CEGUI::Window* addMenuPanel(GuiWindow& window) {
  CEGUI::Window* panel = window.createSerpentPanel();
  placeWidget(panel, 0.0f, 0.0f, 1.0f, 1.0f);
  panel->setAlpha(kPanelAlpha);
  window.getRootWindow()->addChild(panel);

  CEGUI::Window* container = window.createDefaultWindow();
  placeWidget(container, 0.0f, 0.0f, 1.0f, 1.0f);
  // The buttons and texts stay opaque over the see-through panel.
  container->setInheritsAlpha(false);
  panel->addChild(container);
  return container;
}

}  // namespace grelk::gui
