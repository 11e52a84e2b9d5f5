#pragma once
// Makes the drag-and-drop widget types known to the widget toolkit: the
// window types "InventoryReceiver" and "InventoryItem" and the window
// renderer "InventoryItemRenderer". The inventory window calls it when it
// builds, on the GUI thread; types already known are left as they are, so
// a second call changes nothing.
namespace grelk::gui {

void registerInventoryWidgetTypes();

}  // namespace grelk::gui
