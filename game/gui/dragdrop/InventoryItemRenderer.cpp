/*
 * Picks the name of a state imagery from the window's type and drag state and has the look draw
 * it.
 */
#include "game/gui/dragdrop/InventoryItemRenderer.h"

#include <CEGUI/Window.h>
#include <CEGUI/falagard/StateImagery.h>
#include <CEGUI/falagard/WidgetLookFeel.h>

#include "game/gui/dragdrop/InventoryItem.h"

namespace grelk::gui {

const CEGUI::String InventoryItemRenderer::TypeName("InventoryItemRenderer");

InventoryItemRenderer::InventoryItemRenderer(const CEGUI::String& type) : WindowRenderer(type) {}

void InventoryItemRenderer::render() {
  const CEGUI::WidgetLookFeel& look = getLookNFeel();
  // Null for a window of another type, which then gets the plain enabled or disabled imagery.
  const auto* item = dynamic_cast<const InventoryItem*>(d_window);
  CEGUI::String state;
  if (!item)
    state = d_window->isDisabled() ? "Disabled" : "Enabled";
  else if (item->isBeingDragged())
    state = item->isDropTargetValid() ? "DraggingValidTarget" : "DraggingInvalidTarget";
  else
    state = "Normal";
  // The look must define the state chosen above, as the toolkit throws for an unknown name.
  look.getStateImagery(state).render(*d_window);
}

}  // namespace grelk::gui
