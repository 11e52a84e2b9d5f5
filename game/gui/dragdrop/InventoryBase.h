#pragma once
// A grid of cells laid over a rectangle of screen pixels: the common part
// of item windows (true cell: solid part of the item's shape) and of the
// receiver they are dropped on (true cell: occupied by a placed item).
#include <CEGUI/Rect.h>
#include <CEGUI/Size.h>

#include <cstdint>

#include "game/gui/dragdrop/BoolArray2D.h"

namespace grelk::gui {

class InventoryBase {
 public:
  virtual ~InventoryBase() = default;

  // Pixel size of one cell: the grid rectangle divided by the grid's
  // columns and rows (0 along a dimension with no cells).
  virtual CEGUI::Sizef cellPixelSize() const;
  // New dimensions, every cell false.
  virtual void setGridSize(std::int32_t width, std::int32_t height);
  // The screen rectangle the grid covers.
  virtual CEGUI::Rectf gridPixelRect() const = 0;

  std::int32_t gridWidth() const { return m_Cells.width(); }
  std::int32_t gridHeight() const { return m_Cells.height(); }

  // The column or row under a screen coordinate, -1 outside the grid.
  std::int32_t columnAtPixel(float x) const;
  std::int32_t rowAtPixel(float y) const;

 protected:
  BoolArray2D m_Cells;
};

}  // namespace grelk::gui
