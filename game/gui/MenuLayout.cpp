/*
 * Builds the pieces shared by the menus: a translucent backdrop with an opaque container, and
 * buttons and other widgets placed in it by fractions of their parent.
 */
#include "game/gui/MenuLayout.h"

#include "game/gui/GuiWindow.h"
#include "game/gui/TextTable.h"

namespace grelk::gui {

namespace {
constexpr float kBackdropAlpha = 0.8f;
}

CEGUI::Window* addMenuBackdrop(GuiWindow& window) {
  CEGUI::Window* backdrop = window.createSerpentPanel();
  backdrop->setAlpha(kBackdropAlpha);
  window.getRootWindow()->addChild(backdrop);
  CEGUI::Window* container = window.createDefaultWindow();
  container->setInheritsAlpha(false);
  backdrop->addChild(container);
  return container;
}

void placeRelative(CEGUI::Window* widget, float x, float y, float width, float height) {
  widget->setPosition(CEGUI::UVector2(CEGUI::UDim(x, 0.0f), CEGUI::UDim(y, 0.0f)));
  widget->setSize(CEGUI::USize(CEGUI::UDim(width, 0.0f), CEGUI::UDim(height, 0.0f)));
}

CEGUI::Window* addMenuButton(GuiWindow& window, CEGUI::Window* parent, Texts text, RelativeArea area,
                             CEGUI::Event::Subscriber onClick) {
  CEGUI::Window* button = window.createButton();
  placeRelative(button, area.x, area.y, area.width, area.height);
  setWindowText(text, button);
  button->subscribeEvent(CEGUI::Window::EventMouseClick, onClick);
  parent->addChild(button);
  return button;
}

// A null widget gives an empty string. The result is a copy and outlives the widget.
std::string utf8Text(const CEGUI::Window* widget) {
  if (!widget) return {};
  const CEGUI::String& text = widget->getText();
  return std::string(reinterpret_cast<const char*>(text.c_str()));
}

}  // namespace grelk::gui
