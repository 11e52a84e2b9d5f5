#pragma once
// A width-by-height grid of flags stored row by row: the cell at column x,
// row y is element y * width + x. Every access outside the grid throws
// std::out_of_range, so a wrong cell index never reads or writes past the
// storage.
#include <cstddef>
#include <cstdint>
#include <vector>

class BoolArray2D {
 public:
  // 0 by 0, no storage.
  BoolArray2D() = default;

  // New dimensions (storage replaced only when they differ), then every
  // cell false. A negative dimension throws std::invalid_argument.
  void resize(std::int32_t width, std::int32_t height);
  void fill(bool value);

  void setElementAtLocation(std::int32_t x, std::int32_t y, bool value);
  bool elementAtLocation(std::int32_t x, std::int32_t y) const;

  std::int32_t width() const { return m_Width; }
  std::int32_t height() const { return m_Height; }

 private:
  bool contains(std::int32_t x, std::int32_t y) const;
  // Row-major position of a cell known to be inside.
  std::size_t indexOf(std::int32_t x, std::int32_t y) const;

  std::int32_t m_Width = 0;
  std::int32_t m_Height = 0;
  std::vector<std::uint8_t> m_Cells;
};
