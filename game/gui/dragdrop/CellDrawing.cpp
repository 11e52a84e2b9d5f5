/*
 * Looks up the image a window names for its cells and adds that image to the window's geometry,
 * one cell at a time. Callers look the image up once per redraw, skip drawing when it is null, and
 * pass it to each drawGridCell call.
 */
#include "game/gui/dragdrop/CellDrawing.h"

#include <CEGUI/ColourRect.h>
#include <CEGUI/Image.h>
#include <CEGUI/ImageManager.h>
#include <CEGUI/Window.h>

#include "game/gui/dragdrop/InventoryBase.h"

namespace grelk::gui {

namespace {
const CEGUI::String kBlockImageKey("BlockImage");
}

// Both lookups are tested beforehand because the toolkit throws for an undefined user string or
// image.
const CEGUI::Image* findBlockImage(const CEGUI::Window& window) {
  if (!window.isUserStringDefined(kBlockImageKey)) return nullptr;
  const CEGUI::String& name = window.getUserString(kBlockImageKey);
  CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
  return images.isDefined(name) ? &images.get(name) : nullptr;
}

void drawGridCell(CEGUI::Window& window, const InventoryBase& grid, const CEGUI::Image& image, std::int32_t x,
                  std::int32_t y, CEGUI::argb_t colour) {
  // With cells 40 pixels wide, column 2 starts at 80; the image covers 81 to 119, 38 pixels, which
  // leaves a 2-pixel gap between neighbours.
  const CEGUI::Sizef cell = grid.cellPixelSize();
  const CEGUI::Rectf area(CEGUI::Vector2f(static_cast<float>(x) * cell.d_width + 1.0f,
                                          static_cast<float>(y) * cell.d_height + 1.0f),
                          CEGUI::Sizef(cell.d_width - 2.0f, cell.d_height - 2.0f));
  image.render(window.getGeometryBuffer(), area, nullptr, CEGUI::ColourRect(CEGUI::Colour(colour)));
}

}  // namespace grelk::gui
