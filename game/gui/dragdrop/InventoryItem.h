#pragma once
// An item window the player drags over the inventory grid: a toolkit drag
// container whose shape is a grid of solid cells. It remembers the cell of
// the receiver it is placed in, answers pointer hits only over its solid
// cells and, while dragged, whether the receiver under it would take it
// where it is (drawn green when it would, red when not).
#include <CEGUI/widgets/DragContainer.h>

#include <cstdint>

#include "game/gui/dragdrop/InventoryBase.h"

namespace grelk::gui {

class InventoryItem : public CEGUI::DragContainer, public InventoryBase {
 public:
  static const CEGUI::String WidgetTypeName;
  static const CEGUI::String EventNamespace;

  // The toolkit's window-creation signature (its window factory calls it).
  InventoryItem(const CEGUI::String& type, const CEGUI::String& name);

  // True while dragged over a receiver that would accept the item where it
  // is; keeps its last value after the drag.
  bool isDropTargetValid() const { return m_DropTargetValid; }

  // The receiver cell of the item's top-left cell; -1 when not placed.
  void setReceiverCell(std::int32_t column, std::int32_t row);
  std::int32_t receiverColumn() const { return m_ReceiverColumn; }
  std::int32_t receiverRow() const { return m_ReceiverRow; }

  // Throws std::out_of_range outside the item's grid.
  bool isCellSolid(std::int32_t column, std::int32_t row) const;
  // Carves the shape: an empty cell may lie over another item's solid one.
  // Set before the item is placed. Throws std::out_of_range outside.
  void setCellSolid(std::int32_t column, std::int32_t row, bool solid);

  // A new shape of width by height cells, every cell solid.
  void setGridSize(std::int32_t width, std::int32_t height) override;
  // The item's unclipped outer rectangle.
  CEGUI::Rectf gridPixelRect() const override;

  // Hits only over solid cells.
  bool isHit(const CEGUI::Vector2f& position, const bool allow_disabled = false) const override;

 protected:
  void onMoved(CEGUI::ElementEventArgs& e) override;
  void onDragDropTargetChanged(CEGUI::DragDropEventArgs& e) override;
  void populateGeometryBuffer() override;

 private:
  bool m_DropTargetValid = false;
  std::int32_t m_ReceiverColumn = -1;
  std::int32_t m_ReceiverRow = -1;
};

}  // namespace grelk::gui
