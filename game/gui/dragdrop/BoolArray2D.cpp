/*
 * Keeps a grid of flags in one row-major vector of bytes. Both element accessors check the
 * location first and only then turn it into an index, so indexOf itself checks nothing.
 */
#include "game/gui/dragdrop/BoolArray2D.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

void BoolArray2D::resize(std::int32_t width, std::int32_t height) {
  // A negative size would turn into an enormous allocation.
  if (width < 0 || height < 0) throw std::invalid_argument("BoolArray2D::resize: negative size");
  if (width != m_Width || height != m_Height) {
    m_Cells.clear();
    m_Cells.shrink_to_fit();
    m_Width = width;
    m_Height = height;
    // Widened before multiplying: 50000 by 50000 is 2500000000, too large for a 32-bit product.
    m_Cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  }
  // Needed for unchanged dimensions too, where the old flags are still in the storage.
  fill(false);
}

void BoolArray2D::fill(bool value) { std::fill(m_Cells.begin(), m_Cells.end(), value ? 1 : 0); }

// Each axis is tested by itself: at width 5, (5, 0) would give index 5, which lies in the storage
// but belongs to cell (0, 1).
bool BoolArray2D::contains(std::int32_t x, std::int32_t y) const {
  return x >= 0 && x < m_Width && y >= 0 && y < m_Height;
}

std::size_t BoolArray2D::indexOf(std::int32_t x, std::int32_t y) const {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x);
}

void BoolArray2D::setElementAtLocation(std::int32_t x, std::int32_t y, bool value) {
  if (!contains(x, y)) throw std::out_of_range("BoolArray2D::setElementAtLocation: location out of range");
  m_Cells[indexOf(x, y)] = value ? 1 : 0;
}

bool BoolArray2D::elementAtLocation(std::int32_t x, std::int32_t y) const {
  if (!contains(x, y)) throw std::out_of_range("BoolArray2D::elementAtLocation: location out of range");
  return m_Cells[indexOf(x, y)] != 0;
}
