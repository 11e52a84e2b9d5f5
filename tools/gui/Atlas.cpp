/*
 * Paints the skin's pictures with signed distance functions and records where each one sits, so
 * that one image and its XML index come out together. An AtlasBuilder holds the picture and the
 * list of named rectangles; the drawing code paints first and then registers the same pixel
 * coordinates by hand. Nothing checks that the two agree or that rectangles stay apart, so moving
 * a shape means changing both. Files are written at the end, once for the skin and once for the
 * cursors.
 */
#include "tools/gui/Atlas.h"

#include <cmath>
#include <functional>
#include <sstream>
#include <vector>

#include "game/assets/AssetNames.h"
#include "tools/common/Files.h"
#include "tools/common/ImageWriter.h"
#include "tools/common/Paint.h"

namespace tools::gui {

namespace {

struct Piece {
  std::string name;
  int x, y, w, h;
};

class AtlasBuilder {
 public:
  // The ground is white with zero alpha, not black, so filtering at the edge of a white shape
  // blends in no dark fringe.
  AtlasBuilder(std::string name, int size) : m_Name(std::move(name)), m_Image(size, size, {1, 1, 1, 0}) {}
  Image& image() { return m_Image; }
  void add(const std::string& name, int x, int y, int w, int h) { m_Pieces.push_back({name, x, y, w, h}); }
  // The folder is joined to the name as it stands, so it must end in a slash. Names go into the
  // XML unescaped and must hold no quotes, ampersands or angle brackets.
  void write(const std::string& folder) const {
    writeImage(m_Image, folder + m_Name + ".png");
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" ?>\n<Imageset version=\"2\" name=\"" << m_Name << "\" imagefile=\"" << m_Name
        << ".png\" nativeHorzRes=\"1920\" nativeVertRes=\"1080\" autoScaled=\"false\">\n";
    for (const Piece& p : m_Pieces)
      xml << "  <Image name=\"" << p.name << "\" xPos=\"" << p.x << "\" yPos=\"" << p.y << "\" width=\"" << p.w
          << "\" height=\"" << p.h << "\" />\n";
    xml << "</Imageset>\n";
    writeFile(folder + m_Name + ".imageset", xml.str());
  }

 private:
  std::string m_Name;
  Image m_Image;
  std::vector<Piece> m_Pieces;
};

const Rgba kWhite{1, 1, 1, 1};

// A 9-slice frame: a rounded box of `size` with corner `c`, drawn at (x, y)
// and cut into its nine pieces named prefix + TL, T, TR, L, C, R, BL, B, BR.
void nineSlice(AtlasBuilder& a, const std::string& prefix, int x, int y, int size, int c,
               const std::function<float(float, float)>& sdf) {
  paint(a.image(), [&](float px, float py) { return sdf(px - x, py - y); },
        [](float, float) { return kWhite; }, x, y, x + size, y + size);
  // The middle is what the two corners leave: size 32 with corner 10 gives 12. The corner must be
  // at least the rounding radius (9 here), or the stretched edge pieces would contain part of the
  // curve.
  const int m = size - 2 * c;
  a.add(prefix + "TL", x, y, c, c);
  a.add(prefix + "T", x + c, y, m, c);
  a.add(prefix + "TR", x + c + m, y, c, c);
  a.add(prefix + "L", x, y + c, c, m);
  a.add(prefix + "C", x + c, y + c, m, m);
  a.add(prefix + "R", x + c + m, y + c, c, m);
  a.add(prefix + "BL", x, y + c + m, c, c);
  a.add(prefix + "B", x + c, y + c + m, m, c);
  a.add(prefix + "BR", x + c + m, y + c + m, c, c);
}

void skin(const std::string& folder) {
  AtlasBuilder a(grelk::assets::guiSkin, 256);
  Image& img = a.image();
  // Plain white for fills tinted by colours.
  paintFlat(img, [](float px, float py) { return sdRoundBox(px, py, 4, 4, 3, 3, 0); }, kWhite);
  // The painted square spans 1 to 7 but the piece takes only 2 to 6, so stretching it does not
  // pull in transparent neighbours.
  a.add("GenericBrush", 2, 2, 4, 4);
  a.add("MultiListSelectionBrush", 2, 2, 4, 4);
  // Filled rounded frame (panels, buttons) and its outline (rims).
  nineSlice(a, "Frame", 16, 0, 32, 10, [](float px, float py) { return sdRoundBox(px, py, 16, 16, 15.5f, 15.5f, 9); });
  nineSlice(a, "Rim", 64, 0, 32, 10, [](float px, float py) {
    // Taking the absolute distance turns the filled box into a line along its outline, 0.9 to
    // either side. The outer edge is at 15 + 0.9 = 15.9 from the centre, just within the 32 pixel
    // cell.
    return std::fabs(sdRoundBox(px, py, 16, 16, 15.0f, 15.0f, 9)) - 0.9f;
  });
  // Gloss: a white highlight fading downwards.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) img.at(112 + x, y) = {1, 1, 1, 0.55f * (1.0f - y / 31.0f)};
  a.add("Gloss", 112, 0, 32, 32);
  // Arrows, tick, close cross and caret.
  auto icon = [&](const std::string& name, int x, int y, const std::vector<Vec2>& poly) {
    // Corners are given within a 16 x 16 cell and moved to its place in the atlas, because the
    // painter works in atlas coordinates.
    std::vector<Vec2> p;
    for (Vec2 v : poly) p.push_back({v.x + x, v.y + y});
    paintFlat(img, [&](float px, float py) { return sdPolygon(px, py, p); }, kWhite);
    a.add(name, x, y, 16, 16);
  };
  icon("ArrowUp", 160, 0, {{3, 11}, {8, 4}, {13, 11}});
  icon("ArrowDown", 176, 0, {{3, 5}, {13, 5}, {8, 12}});
  icon("ArrowLeft", 192, 0, {{11, 3}, {11, 13}, {4, 8}});
  icon("ArrowRight", 208, 0, {{5, 3}, {12, 8}, {5, 13}});
  paintFlat(img, [](float px, float py) {
    return std::min(sdCapsule(px, py, {228, 8}, {231, 12}, 1.6f), sdCapsule(px, py, {231, 12}, {237, 3}, 1.6f));
  }, kWhite);
  a.add("CheckMark", 224, 0, 16, 16);
  paintFlat(img, [](float px, float py) {
    return std::min(sdCapsule(px, py, {244, 4}, {252, 12}, 1.5f), sdCapsule(px, py, {252, 4}, {244, 12}, 1.5f));
  }, kWhite);
  a.add("CloseX", 240, 0, 16, 16);
  paintFlat(img, [](float px, float py) { return sdRoundBox(px, py, 161, 24, 1, 8, 0); }, kWhite);
  a.add("Caret", 160, 16, 2, 16);
  // The serpent: a golden S-curve with a head, for the corners of serpent panels.
  Image serpent(64, 32, {1, 1, 1, 0});
  std::vector<Vec2> spine;
  for (int i = 0; i <= 24; ++i) {
    const float t = i / 24.0f;
    // One full sine wave: x runs from 6 to 54 and y swings 8 around 16, reaching 24 at i = 6.
    spine.push_back({6 + t * 48, 16 + 8 * std::sin(t * 6.2831853f)});
  }
  paint(serpent, [&](float px, float py) {
    float d = 1e9f;
    for (size_t i = 0; i + 1 < spine.size(); ++i) {
      // The body thickens towards the head, from radius 1.0 at the tail to about 3.5 in the last
      // segment (i = 23).
      const float r = 1.0f + 2.6f * (i / 24.0f);
      d = std::min(d, sdCapsule(px, py, spine[i], spine[i + 1], r));
    }
    return std::min(d, sdEllipse(px, py, 57, 16, 5.5f, 4.0f));
  }, [](float px, float) { return mix(hex(0xb8862b), hex(0xffe08a), px / 64.0f); });
  paintFlat(serpent, [](float px, float py) { return sdCircle(px, py, 58.5f, 14.5f, 1.2f); }, hex(0x1b2a1a));
  img.paste(serpent, 0, 40);
  a.add("SerpentOrnament", 0, 40, 64, 32);
  a.write(folder);
}

void cursors(const std::string& folder) {
  AtlasBuilder a(grelk::assets::guiSkin + "Cursors", 64);
  Image& img = a.image();
  const std::vector<Vec2> arrow = {{1, 1}, {1, 22}, {6, 17}, {10, 26}, {14, 24}, {10, 15}, {17, 15}};
  // The outline is the arrow grown by 1.2 pixels and must be painted before the bright fill, which
  // then leaves just the dark border showing.
  paint(img, [&](float px, float py) { return sdPolygon(px, py, arrow) - 1.2f; }, [](float, float) { return hex(0x0b1a1f); });
  paint(img, [&](float px, float py) { return sdPolygon(px, py, arrow); },
        [](float, float py) { return mix(hex(0xffffff), hex(0x9fe3ee), py / 26.0f); });
  a.add("MouseArrow", 0, 0, 20, 28);
  paintFlat(img, [](float px, float py) { return sdRoundBox(px, py, 26, 12, 1.2f, 10, 0); }, kWhite);
  a.add("MouseTextBar", 22, 0, 8, 24);
  paintFlat(img, [](float px, float py) {
    return std::min(sdRoundBox(px, py, 44, 12, 10, 1.2f, 0), sdRoundBox(px, py, 44, 12, 1.2f, 10, 0));
  }, kWhite);
  a.add("MouseMoveCursor", 32, 0, 24, 24);
  paintFlat(img, [](float px, float py) { return sdRoundBox(px, py, 12, 44, 10, 1.2f, 0); }, kWhite);
  a.add("MouseEsWeCursor", 0, 32, 24, 24);
  paintFlat(img, [](float px, float py) { return sdRoundBox(px, py, 44, 44, 1.2f, 10, 0); }, kWhite);
  a.add("MouseNoSoCursor", 32, 32, 24, 24);
  a.write(folder);
}

}  // namespace

void writeSkinImagesets() {
  // The trailing slash is needed, since the builder appends file names directly.
  const std::string folder = grelk::assets::guiFolder + "imagesets/";
  skin(folder);
  cursors(folder);
}

}  // namespace tools::gui
