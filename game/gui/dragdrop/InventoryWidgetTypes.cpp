/*
 * Registers factories for the two window types and the item renderer with the toolkit's managers,
 * each only when its name is still unknown. The managers are singletons, so the toolkit must be
 * running before the call.
 */
#include "game/gui/dragdrop/InventoryWidgetTypes.h"

#include <CEGUI/TplWindowFactory.h>
#include <CEGUI/TplWindowRendererFactory.h>
#include <CEGUI/WindowFactoryManager.h>
#include <CEGUI/WindowRendererManager.h>

#include "game/gui/dragdrop/InventoryItem.h"
#include "game/gui/dragdrop/InventoryItemRenderer.h"
#include "game/gui/dragdrop/InventoryReceiver.h"

namespace grelk::gui {

namespace {

// Widget must have a static WidgetTypeName: it is the name looked up here and the one the
// toolkit's template factory registers.
template <typename Widget>
void addWindowType() {
  CEGUI::WindowFactoryManager& windows = CEGUI::WindowFactoryManager::getSingleton();
  if (!windows.isFactoryPresent(Widget::WidgetTypeName))
    windows.addFactory<CEGUI::TplWindowFactory<Widget>>();
}

}  // namespace

void registerInventoryWidgetTypes() {
  addWindowType<InventoryReceiver>();
  addWindowType<InventoryItem>();
  CEGUI::WindowRendererManager& renderers = CEGUI::WindowRendererManager::getSingleton();
  if (!renderers.isFactoryPresent(InventoryItemRenderer::TypeName))
    renderers.addFactory<CEGUI::TplWindowRendererFactory<InventoryItemRenderer>>();
}

}  // namespace grelk::gui
