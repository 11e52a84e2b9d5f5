#pragma once
// The drop target of the inventory grid: a toolkit window whose cells
// record which of them are occupied by the item windows placed in it. It
// decides whether an item fits at a cell (inside the grid, and no solid
// item cell over an occupied one), places items as its children at their
// cells and takes them out again.
#include <CEGUI/Window.h>

#include <cstdint>
#include <utility>

#include "game/gui/dragdrop/InventoryBase.h"

namespace grelk::gui {

class InventoryItem;

class InventoryReceiver : public CEGUI::Window, public InventoryBase {
 public:
  static const CEGUI::String WidgetTypeName;
  static const CEGUI::String EventNamespace;

  // The toolkit's window-creation signature; the window is a drag-and-drop
  // target.
  InventoryReceiver(const CEGUI::String& type, const CEGUI::String& name);

  // Whether the item fits with its top-left cell at (column, row). An item
  // already placed here does not collide with itself.
  bool canPlaceItem(InventoryItem& item, std::int32_t column, std::int32_t row);
  // Places the item at (column, row) when it fits, taking it out of the
  // receiver that held it; false (and nothing changed) when it does not.
  bool placeItem(InventoryItem& item, std::int32_t column, std::int32_t row);
  // Takes a placed item out of this receiver; any other item is left alone.
  void detachItem(InventoryItem& item);

  // Write the item's solid cells into the occupancy grid at its receiver
  // cell, or take them out. Nothing for an item that is not placed.
  void markItemCells(const InventoryItem& item);
  void clearItemCells(const InventoryItem& item);

  // Throws std::out_of_range outside the grid.
  bool isCellOccupied(std::int32_t column, std::int32_t row) const;

  // The cell an item would land in: the one under the centre of the item's
  // top-left cell, measured in this receiver's cells; -1 outside the grid.
  std::pair<std::int32_t, std::int32_t> dropCellFor(const InventoryItem& item) const;

  // The receiver's unclipped inner rectangle.
  CEGUI::Rectf gridPixelRect() const override;

 protected:
  void onDragDropItemDropped(CEGUI::DragDropEventArgs& e) override;
  void populateGeometryBuffer() override;

 private:
  // Marks (true) or clears (false) the item's solid cells.
  void writeItemCells(const InventoryItem& item, bool occupied);

  const CEGUI::argb_t m_GridColour = 0xFF000000;
};

}  // namespace grelk::gui
