// The grid of flags under the inventory's cells: row-major cells, clearing
// on resize, and a throw with the exact text for every access outside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "game/gui/dragdrop/BoolArray2D.h"

namespace {

struct Location {
  std::int32_t x;
  std::int32_t y;
};

// Just outside each of the four sides of a 3 by 2 grid, and far away.
const Location kOutside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}, {-1, -1}, {1000000, 1}};

// Every cell, row by row, rows joined by '/': "001/100".
std::string cellsOf(const BoolArray2D& cells) {
  std::string seen;
  for (std::int32_t y = 0; y < cells.height(); ++y) {
    if (y > 0) seen += '/';
    for (std::int32_t x = 0; x < cells.width(); ++x) seen += cells.elementAtLocation(x, y) ? '1' : '0';
  }
  return seen;
}

template <typename Access>
std::string thrownText(Access access) {
  try {
    access();
  } catch (const std::out_of_range& error) {
    return error.what();
  }
  return "(nothing thrown)";
}

TEST(BoolArray2DTest, ANewArrayHasNoCells) {
  const BoolArray2D cells;
  EXPECT_EQ(cells.width(), 0);
  EXPECT_EQ(cells.height(), 0);
  EXPECT_EQ(thrownText([&] { cells.elementAtLocation(0, 0); }),
            "BoolArray2D::elementAtLocation: location out of range");
}

TEST(BoolArray2DTest, AccessOutsideTheGridThrowsWithTheExactText) {
  BoolArray2D cells;
  cells.resize(3, 2);
  for (const Location& at : kOutside) {
    EXPECT_EQ(thrownText([&] { cells.elementAtLocation(at.x, at.y); }),
              "BoolArray2D::elementAtLocation: location out of range")
        << at.x << "," << at.y;
    EXPECT_EQ(thrownText([&] { cells.setElementAtLocation(at.x, at.y, true); }),
              "BoolArray2D::setElementAtLocation: location out of range")
        << at.x << "," << at.y;
  }
  EXPECT_EQ(cellsOf(cells), "000/000") << "nothing written by the refused calls";
}

TEST(BoolArray2DTest, EachCellIsItsOwn) {
  BoolArray2D cells;
  cells.resize(3, 2);
  // Two cells of a non-square grid that a row stride of the height instead
  // of the width would land on one byte.
  cells.setElementAtLocation(2, 0, true);
  cells.setElementAtLocation(0, 1, true);
  EXPECT_EQ(cellsOf(cells), "001/100");
  cells.setElementAtLocation(2, 0, false);
  EXPECT_FALSE(cells.elementAtLocation(2, 0));
  EXPECT_TRUE(cells.elementAtLocation(0, 1));
}

TEST(BoolArray2DTest, ResizeClearsEveryCellAlsoToTheSameSize) {
  BoolArray2D cells;
  cells.resize(3, 2);
  cells.fill(true);
  EXPECT_EQ(cellsOf(cells), "111/111");
  cells.resize(3, 2);
  EXPECT_EQ(cellsOf(cells), "000/000");
  cells.fill(true);
  cells.resize(2, 3);
  EXPECT_EQ(cells.width(), 2);
  EXPECT_EQ(cells.height(), 3);
  EXPECT_EQ(cellsOf(cells), "00/00/00");
}

TEST(BoolArray2DTest, ANegativeSizeIsRefusedAndTheOldGridStays) {
  BoolArray2D cells;
  cells.resize(2, 2);
  cells.setElementAtLocation(1, 1, true);
  EXPECT_THROW(cells.resize(-1, 4), std::invalid_argument);
  EXPECT_THROW(cells.resize(4, -1), std::invalid_argument);
  EXPECT_EQ(cells.width(), 2);
  EXPECT_EQ(cells.height(), 2);
  EXPECT_TRUE(cells.elementAtLocation(1, 1));
}

}  // namespace
