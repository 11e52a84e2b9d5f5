/*
 * Implements the draggable item: its shape, its hit test and its colour while dragged. Each move
 * during a drag asks the receiver under the item for the drop cell and whether the item fits
 * there; the answer is kept in m_DropTargetValid, which the drawing reads. The receiver cell is
 * only stored here, and the receiver writes it when it places or detaches the item.
 */
#include "game/gui/dragdrop/InventoryItem.h"

#include "game/gui/dragdrop/CellDrawing.h"
#include "game/gui/dragdrop/InventoryReceiver.h"

namespace grelk::gui {

const CEGUI::String InventoryItem::WidgetTypeName("InventoryItem");
const CEGUI::String InventoryItem::EventNamespace("InventoryItem");

namespace {
constexpr CEGUI::argb_t kFitsColour = 0xFF00FF00;
constexpr CEGUI::argb_t kDoesNotFitColour = 0xFFFF0000;
}  // namespace

InventoryItem::InventoryItem(const CEGUI::String& type, const CEGUI::String& name) : DragContainer(type, name) {}

// Only records the cell. The receiver's occupancy and the item's position must be changed along
// with it, as placeItem and detachItem do.
void InventoryItem::setReceiverCell(std::int32_t column, std::int32_t row) {
  m_ReceiverColumn = column;
  m_ReceiverRow = row;
}

bool InventoryItem::isCellSolid(std::int32_t column, std::int32_t row) const {
  return m_Cells.elementAtLocation(column, row);
}

void InventoryItem::setCellSolid(std::int32_t column, std::int32_t row, bool solid) {
  m_Cells.setElementAtLocation(column, row, solid);
  invalidate();
}

void InventoryItem::setGridSize(std::int32_t width, std::int32_t height) {
  InventoryBase::setGridSize(width, height);
  // The base call leaves every cell false, which would make an item that cannot be hit or seen.
  m_Cells.fill(true);
}

CEGUI::Rectf InventoryItem::gridPixelRect() const { return getUnclippedOuterRect().get(); }

bool InventoryItem::isHit(const CEGUI::Vector2f& position, const bool allow_disabled) const {
  if (!DragContainer::isHit(position, allow_disabled)) return false;
  const std::int32_t column = columnAtPixel(position.d_x);
  const std::int32_t row = rowAtPixel(position.d_y);
  // The grid truncates its edges to whole pixels, so a point can pass the container's test and
  // still miss the grid: with a right edge of 100.6, x = 100.3 gives -1, for which isCellSolid
  // would throw.
  if (column < 0 || row < 0) return false;
  return isCellSolid(column, row);
}

void InventoryItem::onMoved(CEGUI::ElementEventArgs& e) {
  // The colour may change with the new position, so the item is drawn again.
  invalidate();
  DragContainer::onMoved(e);
  auto* receiver = dynamic_cast<InventoryReceiver*>(getCurrentDropTarget());
  if (!receiver) {
    m_DropTargetValid = false;
    return;
  }
  // Outside the receiver's grid the cell is -1, which canPlaceItem refuses.
  const auto [column, row] = receiver->dropCellFor(*this);
  m_DropTargetValid = receiver->canPlaceItem(*this, column, row);
}

void InventoryItem::onDragDropTargetChanged(CEGUI::DragDropEventArgs& e) {
  DragContainer::onDragDropTargetChanged(e);
  // Provisional: being over a receiver counts as valid until the next onMoved tests the cells.
  m_DropTargetValid = dynamic_cast<InventoryReceiver*>(e.window) != nullptr;
  invalidate();
}

void InventoryItem::populateGeometryBuffer() {
  const CEGUI::Image* image = findBlockImage(*this);
  if (!image) return;
  // Red needs both conditions: the flag may still be false after a drag, and an item at rest must
  // be green.
  const CEGUI::argb_t colour = isBeingDragged() && !m_DropTargetValid ? kDoesNotFitColour : kFitsColour;
  for (std::int32_t y = 0; y < gridHeight(); ++y)
    for (std::int32_t x = 0; x < gridWidth(); ++x)
      if (isCellSolid(x, y)) drawGridCell(*this, *this, *image, x, y, colour);
}

}  // namespace grelk::gui
