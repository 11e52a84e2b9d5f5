// Rasterises the rendering engine's two interface fonts from the DejaVu
// typefaces that come with the widget toolkit's data:
// - "media/fontcourier.bmp": the engine's bitmap-font layout (a yellow pixel
//   marks each glyph's top-left corner, a red one its lower-right corner, the
//   colour of pixel (2, 0) is the background; glyphs run from ' ' upwards);
// - "media/fontArial20.xml" with its texture: the engine's XML font format.
// Run by the build: tarvok_make_fonts RUN_FOLDER FONT_FILE FONT_FILE

#include <ft2build.h>
#include FT_FREETYPE_H

#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/assets/AssetNames.h"
#include "tools/common/Files.h"
#include "tools/common/ImageWriter.h"

namespace {

constexpr int kFirst = 32, kLast = 126;

// Owns one FreeType face at a fixed pixel size. It must be gone before the library is closed, and
// it cannot be copied, because two owners would release the same handle twice.
class Face {
 public:
  Face(FT_Library lib, const std::string& file, int pixels) {
    if (FT_New_Face(lib, file.c_str(), 0, &m_Face)) throw std::runtime_error("cannot open font " + file);
    // Width 0 means the same as the height.
    FT_Set_Pixel_Sizes(m_Face, 0, static_cast<FT_UInt>(pixels));
  }
  ~Face() { FT_Done_Face(m_Face); }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  // The returned slot belongs to the face and is overwritten by the next call, so a glyph must be
  // drawn before the next one is rendered.
  FT_GlyphSlot render(int ch) {
    if (FT_Load_Char(m_Face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER))
      throw std::runtime_error("cannot render a glyph");
    return m_Face->glyph;
  }
  // FreeType metrics count in 1/64 pixel: 1216 >> 6 is 19.
  int ascender() const { return static_cast<int>(m_Face->size->metrics.ascender >> 6); }
  int height() const { return static_cast<int>(m_Face->size->metrics.height >> 6); }

 private:
  FT_Face m_Face = nullptr;
};

// Draws a glyph's coverage as white into img with its pen at (penX, baseline).
void drawGlyph(tools::Image& img, FT_GlyphSlot g, int penX, int baseline, bool alpha) {
  const FT_Bitmap& bm = g->bitmap;
  for (unsigned y = 0; y < bm.rows; ++y)
    for (unsigned x = 0; x < bm.width; ++x) {
      // Rows lie pitch bytes apart, which can be more than the glyph's width.
      const float c = bm.buffer[y * static_cast<unsigned>(bm.pitch) + x] / 255.0f;
      const int px = penX + g->bitmap_left + static_cast<int>(x);
      // bitmap_top counts upwards from the baseline: with baseline 20 and top 14 the glyph starts
      // at row 6.
      const int py = baseline - g->bitmap_top + static_cast<int>(y);
      if (px < 0 || py < 0 || px >= img.width() || py >= img.height() || c <= 0.0f) continue;
      // With alpha the colour stays white and the coverage goes into alpha; otherwise coverage
      // becomes grey on an opaque pixel.
      if (alpha) img.at(px, py) = {1, 1, 1, c};
      else img.at(px, py) = {c, c, c, 1};
    }
}

void bitmapFont(FT_Library lib, const std::string& file) {
  Face face(lib, file, 14);
  // Two extra rows leave room for the marker pixels above and below the glyph.
  const int cellH = face.height() + 2;
  tools::Image img(256, 128, {0, 0, 0, 1});
  const tools::Rgba topLeft{1, 1, 0, 1}, lowerRight{1, 0, 0, 1};
  int x = 0, y = 0;
  for (int ch = kFirst; ch <= kLast; ++ch) {
    FT_GlyphSlot g = face.render(ch);
    const int advance = static_cast<int>(g->advance.x >> 6);
    const int cellW = advance + 2;
    // A cell that would cross the right edge starts a new row instead, one pixel below the last.
    if (x + cellW > img.width()) {
      x = 0;
      y += cellH + 1;
    }
    if (y + cellH > img.height()) throw std::runtime_error("bitmap font does not fit its texture");
    drawGlyph(img, g, x + 1, y + 1 + face.ascender(), false);
    // Marks go on after the glyph, so its own pixels cannot cover them. An advance of 8 gives a
    // cell of 10: marks at x and x + 9, and the next cell at x + 11.
    img.at(x, y) = topLeft;
    img.at(x + cellW - 1, y + cellH - 1) = lowerRight;
    x += cellW + 1;
  }
  // Pixel (1, 0) names the lower-right colour, pixel (2, 0) the background.
  img.at(1, 0) = lowerRight;
  // These pixels lie in the top row of the first cell, which belongs to the space, so no visible
  // glyph is damaged.
  img.at(2, 0) = {0, 0, 0, 1};
  tools::writeImage(img, grelk::assets::fontCourier->c_str());
}

std::string xmlChar(int ch) {
  // The character lands inside a double-quoted attribute, where a raw quote, ampersand or "<"
  // would break the XML.
  switch (ch) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\'': return "&apos;";
    default: return std::string(1, static_cast<char>(ch));
  }
}

void xmlFont(FT_Library lib, const std::string& file) {
  Face face(lib, file, 20);
  const int cellH = face.height() + 2;
  // Transparent but white, so that smoothed glyph edges blend with white rather than with black.
  tools::Image img(512, 256, {1, 1, 1, 0});
  const std::string texturePath = grelk::assets::textureFontArial20;
  // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
  const std::string textureName = texturePath.substr(texturePath.find_last_of('/') + 1);
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n";
  xml << "  <Texture index=\"0\" filename=\"" << textureName << "\" hasAlpha=\"true\" />\n";
  int x = 0, y = 0;
  for (int ch = kFirst; ch <= kLast; ++ch) {
    FT_GlyphSlot g = face.render(ch);
    const int cellW = static_cast<int>(g->advance.x >> 6) + 1;
    if (x + cellW > img.width()) {
      x = 0;
      y += cellH;
    }
    if (y + cellH > img.height()) throw std::runtime_error("XML font does not fit its texture");
    drawGlyph(img, g, x, y + face.ascender(), true);
    // The rectangle is left, top, right, bottom: a cell 12 wide and 26 high at the origin gives
    // "0, 0, 12, 26".
    xml << "  <c c=\"" << xmlChar(ch) << "\" r=\"" << x << ", " << y << ", " << x + cellW << ", "
        << y + cellH << "\" />\n";
    x += cellW + 1;
  }
  xml << "</font>\n";
  // Both files are written after the loop, so a font that does not fit throws before either
  // exists.
  tools::writeImage(img, texturePath);
  tools::writeFile(grelk::assets::fontArial20->c_str(), xml.str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tarvok_make_fonts RUN_FOLDER MONO_FONT SANS_FONT\n";
    return 2;
  }
  tools::setOutputRoot(argv[1]);
  FT_Library lib = nullptr;
  // Nothing has been opened yet, so this exit has nothing to release.
  if (FT_Init_FreeType(&lib)) {
    std::cerr << "font generator failed: cannot start FreeType\n";
    return 1;
  }
  int rc = 0;
  try {
    // Each function's Face is destroyed when it returns or throws, so none is left when the
    // library is closed below. If the second font fails, the first one's file stays.
    bitmapFont(lib, argv[2]);
    xmlFont(lib, argv[3]);
    std::cout << "fonts: 2 engine fonts written\n";
  } catch (const std::exception& e) {
    std::cerr << "font generator failed: " << e.what() << '\n';
    rc = 1;
  }
  FT_Done_FreeType(lib);
  return rc;
}
