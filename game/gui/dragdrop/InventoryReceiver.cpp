/*
 * Keeps the occupancy grid in step with the item windows that are children of this receiver. A
 * drop is turned into a cell by dropCellFor and handed to placeItem, which tests the fit, detaches
 * the item from its old receiver, marks the cells and adopts the window. Marking and clearing both
 * work from the receiver cell stored in the item, so that cell must not change while the item's
 * cells are marked.
 */
#include "game/gui/dragdrop/InventoryReceiver.h"

#include "game/gui/dragdrop/CellDrawing.h"
#include "game/gui/dragdrop/InventoryItem.h"

namespace grelk::gui {

const CEGUI::String InventoryReceiver::WidgetTypeName("InventoryReceiver");
const CEGUI::String InventoryReceiver::EventNamespace("InventoryReceiver");

InventoryReceiver::InventoryReceiver(const CEGUI::String& type, const CEGUI::String& name) : Window(type, name) {
  // Without this the toolkit would not offer dragged items to the window.
  setDragDropTarget(true);
}

bool InventoryReceiver::canPlaceItem(InventoryItem& item, std::int32_t column, std::int32_t row) {
  // A grid without cells takes nothing (and gives no cell to divide by).
  if (gridWidth() == 0 || gridHeight() == 0) return false;
  // Covers the -1 that dropCellFor gives outside the grid.
  if (column < 0 || row < 0) return false;
  // Summed in 64 bits so that a huge column cannot overflow. In a grid 10 wide, an item 3 wide
  // fits at column 7 (7 + 3 = 10) but not at 8. After this test each cell looked up below is
  // inside the grid.
  if (std::int64_t{column} + item.gridWidth() > gridWidth() || std::int64_t{row} + item.gridHeight() > gridHeight())
    return false;

  // An item moved within this receiver must not collide with itself.
  const bool placedHere = item.getParent() == this;
  // Taken out for the test only and put back below whatever the result, so asking leaves the
  // occupancy as it was.
  if (placedHere) clearItemCells(item);
  bool fits = true;
  // Only a solid item cell over an occupied one collides; the hollow part of an L-shaped item may
  // lie over a neighbour.
  for (std::int32_t y = 0; y < item.gridHeight() && fits; ++y)
    for (std::int32_t x = 0; x < item.gridWidth() && fits; ++x)
      if (isCellOccupied(column + x, row + y) && item.isCellSolid(x, y)) fits = false;
  if (placedHere) markItemCells(item);
  return fits;
}

bool InventoryReceiver::placeItem(InventoryItem& item, std::int32_t column, std::int32_t row) {
  // Tested before anything is detached, so a refused item keeps its old place. It also guarantees
  // columns and rows above zero for the divisions below.
  if (!canPlaceItem(item, column, row)) return false;
  // Must come before setReceiverCell: detachItem clears the cells at the old position, and then
  // resets that position to -1. This holds for a move within this receiver as well.
  if (auto* holder = dynamic_cast<InventoryReceiver*>(item.getParent())) holder->detachItem(item);

  item.setReceiverCell(column, row);
  // Reads the receiver cell, so it must follow setReceiverCell.
  markItemCells(item);
  addChild(&item);
  const float columns = static_cast<float>(gridWidth());
  const float rows = static_cast<float>(gridHeight());
  // Fractions of the receiver: column 3 of 10 becomes 0.3 of its width, so the item follows when
  // the receiver is resized.
  item.setPosition(CEGUI::UVector2(CEGUI::UDim(static_cast<float>(column) / columns, 0.0f),
                                   CEGUI::UDim(static_cast<float>(row) / rows, 0.0f)));
  // An item cell gets the receiver's cell size.
  item.setSize(CEGUI::USize(CEGUI::UDim(static_cast<float>(item.gridWidth()) / columns, 0.0f),
                            CEGUI::UDim(static_cast<float>(item.gridHeight()) / rows, 0.0f)));
  return true;
}

void InventoryReceiver::detachItem(InventoryItem& item) {
  if (item.getParent() != this || item.receiverColumn() == -1 || item.receiverRow() == -1) return;
  // Needs the stored cell, so it comes before the reset to -1.
  clearItemCells(item);
  item.setReceiverCell(-1, -1);
  removeChild(&item);
}

void InventoryReceiver::markItemCells(const InventoryItem& item) { writeItemCells(item, true); }

void InventoryReceiver::clearItemCells(const InventoryItem& item) { writeItemCells(item, false); }

void InventoryReceiver::writeItemCells(const InventoryItem& item, bool occupied) {
  const std::int32_t column = item.receiverColumn();
  const std::int32_t row = item.receiverRow();
  // An item without a cell has nothing marked here.
  if (column == -1 || row == -1) return;
  for (std::int32_t y = 0; y < item.gridHeight(); ++y) {
    for (std::int32_t x = 0; x < item.gridWidth(); ++x) {
      // An item's empty cells never change the receiver. Cells beyond a
      // grid made smaller after the item was placed are skipped.
      const std::int64_t cellColumn = std::int64_t{column} + x;
      const std::int64_t cellRow = std::int64_t{row} + y;
      if (!item.isCellSolid(x, y) || cellColumn < 0 || cellRow < 0 || cellColumn >= gridWidth() ||
          cellRow >= gridHeight())
        continue;
      m_Cells.setElementAtLocation(static_cast<std::int32_t>(cellColumn), static_cast<std::int32_t>(cellRow),
                                   occupied);
    }
  }
  invalidate();
}

bool InventoryReceiver::isCellOccupied(std::int32_t column, std::int32_t row) const {
  return m_Cells.elementAtLocation(column, row);
}

std::pair<std::int32_t, std::int32_t> InventoryReceiver::dropCellFor(const InventoryItem& item) const {
  const CEGUI::Rectf itemRect = item.getUnclippedOuterRect().get();
  const CEGUI::Sizef cell = cellPixelSize();
  // Half a cell is added so that the item lands in the nearest cell. With a grid starting at 0 and
  // cells of 40 pixels, a left edge at 75 is looked up at 95, column 2, and one at 55 is looked up
  // at 75, column 1.
  return {columnAtPixel(itemRect.left() + cell.d_width / 2.0f), rowAtPixel(itemRect.top() + cell.d_height / 2.0f)};
}

CEGUI::Rectf InventoryReceiver::gridPixelRect() const { return getUnclippedInnerRect().get(); }

void InventoryReceiver::onDragDropItemDropped(CEGUI::DragDropEventArgs& e) {
  Window::onDragDropItemDropped(e);
  auto* item = dynamic_cast<InventoryItem*>(e.dragDropItem);
  if (!item) return;
  // A refused drop changes nothing: the drag container returns the item to
  // where its drag started.
  const auto [column, row] = dropCellFor(*item);
  // The result can be ignored, since a refusal leaves both the grid and the item unchanged.
  placeItem(*item, column, row);
}

void InventoryReceiver::populateGeometryBuffer() {
  const CEGUI::Image* image = findBlockImage(*this);
  if (!image) return;
  // Occupancy is not shown here: free and occupied cells get the same colour, and the items draw
  // their own cells.
  for (std::int32_t y = 0; y < gridHeight(); ++y)
    for (std::int32_t x = 0; x < gridWidth(); ++x) drawGridCell(*this, *this, *image, x, y, m_GridColour);
}

}  // namespace grelk::gui
