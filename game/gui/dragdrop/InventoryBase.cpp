#include "game/gui/dragdrop/InventoryBase.h"

#include <cmath>

namespace grelk::gui {

namespace {

// The cell index of `at` along one axis of a grid spanning [low, high) in
// `cells` cells. The bounds test uses the edges truncated to whole pixels,
// the cell size the exact edges.
std::int32_t cellAlong(float at, float low, float high, std::int32_t cells) {
  if (cells <= 0) return -1;
  const float lowPixel = std::trunc(low);
  const float highPixel = std::trunc(high);
  if (at < lowPixel || at >= highPixel) return -1;
  const float cellSize = (high - low) / static_cast<float>(cells);
  const auto cell = static_cast<std::int32_t>((at - lowPixel) / cellSize);
  // The truncated left edge can lie up to a pixel before the exact one, so
  // a point just inside the right edge may compute one cell too far.
  return cell < cells ? cell : cells - 1;
}

float cellSizeAlong(float extent, std::int32_t cells) {
  return cells > 0 ? extent / static_cast<float>(cells) : 0.0f;
}

}  // namespace

CEGUI::Sizef InventoryBase::cellPixelSize() const {
  const CEGUI::Rectf rect = gridPixelRect();
  return CEGUI::Sizef(cellSizeAlong(rect.getWidth(), gridWidth()), cellSizeAlong(rect.getHeight(), gridHeight()));
}

void InventoryBase::setGridSize(std::int32_t width, std::int32_t height) { m_Cells.resize(width, height); }

std::int32_t InventoryBase::columnAtPixel(float x) const {
  const CEGUI::Rectf rect = gridPixelRect();
  return cellAlong(x, rect.left(), rect.right(), gridWidth());
}

std::int32_t InventoryBase::rowAtPixel(float y) const {
  const CEGUI::Rectf rect = gridPixelRect();
  return cellAlong(y, rect.top(), rect.bottom(), gridHeight());
}

}  // namespace grelk::gui
