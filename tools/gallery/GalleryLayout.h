#pragma once
// Where each picture lies on the contact sheet. The sheet is a grid of equal
// tiles, filled row by row in the order of galleryEntries(): every model,
// then every texture, then every item icon. A tile is a square picture with
// a strip under it for the file name.

#include <cstdint>
#include <string>
#include <vector>

namespace tools::gallery {

constexpr int pictureSide = 192;   // the model view or the scaled texture
constexpr int labelHeight = 16;    // the name strip under the picture
constexpr int tileWidth = pictureSide;
constexpr int tileHeight = pictureSide + labelHeight;
constexpr int columns = 10;

// What an empty picture area shows (opaque, A8R8G8B8): a model tile keeps it
// wherever the model does not cover, a texture tile only where the texture
// has full transparency.
constexpr std::uint32_t pictureBackground = 0xFF2A3038u;
constexpr std::uint32_t labelBackground = 0xFF101216u;

enum class EntryKind { Model, Texture };

struct Entry {
  EntryKind kind;
  std::string path;   // relative to the run folder
  std::string label;  // the file name, without its folder
};

// Every model of the mesh list, then every texture (with the shader layers),
// then every item icon.
std::vector<Entry> galleryEntries();

struct SheetSize {
  int width;
  int height;
};

inline SheetSize sheetSizeFor(int tileCount) {
  const int rows = (tileCount + columns - 1) / columns;
  return {columns * tileWidth, rows * tileHeight};
}

// Top-left corner of tile `index` on the sheet.
inline int tileLeft(int index) { return (index % columns) * tileWidth; }
inline int tileTop(int index) { return (index / columns) * tileHeight; }

}  // namespace tools::gallery
