/*
 * Registers a maker for each of the two inventory windows; a maker returns a new window in a
 * shared pointer each time it runs.
 */
#include "game/gui/inventory/InventoryWindows.h"

#include "game/gui/GUI.h"
#include "game/gui/inventory/InventoryExploreWindow.h"
#include "game/gui/inventory/PlayerInventoryMenu.h"

namespace grelk::gui {

void addInventoryWindows(GUI& gui) {
  gui.addWindowMaker([] { return std::make_shared<InventoryExploreWindow>(); });
  gui.addWindowMaker([] { return std::make_shared<PlayerInventoryMenu>(); });
}

}  // namespace grelk::gui
