#pragma once
// Drawing of grid cells, shared by item windows and the receiver: every
// cell is the window's "BlockImage" image (a toolkit user string naming an
// image of the image manager) with a one-pixel margin on every side.
#include <CEGUI/Colour.h>

#include <cstdint>

namespace CEGUI {
class Image;
class Window;
}  // namespace CEGUI

namespace grelk::gui {

class InventoryBase;

// The image named by the window's "BlockImage" user string; null when the
// window has no such string or the image manager knows no such image.
const CEGUI::Image* findBlockImage(const CEGUI::Window& window);

// Adds one cell (column x, row y) of `grid` to the window's geometry, in
// the window's own coordinates, unclipped, in one colour.
void drawGridCell(CEGUI::Window& window, const InventoryBase& grid, const CEGUI::Image& image, std::int32_t x,
                  std::int32_t y, CEGUI::argb_t colour);

}  // namespace grelk::gui
