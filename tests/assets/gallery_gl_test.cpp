// The art gallery program: it draws every model, texture and item icon into
// one contact sheet. The sheet has one tile per listed file; every model tile
// shows a model that fills its picture without being cut off, every texture
// and icon tile shows its picture, every tile carries a name; a file that
// does not load fails the run and leaves a magenta tile.

#include <gtest/gtest.h>
#include <irrlicht.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/AssetNames.h"
#include "tools/gallery/GalleryLayout.h"

namespace {

namespace a = grelk::assets;
namespace g = tools::gallery;
namespace fs = std::filesystem;
using namespace irr;

// Tests run in the build's run folder; the program lies in the build's tools folder.
fs::path galleryProgram() {
  if (const char* path = std::getenv("TARVOK_GALLERY")) return path;
  return fs::absolute("../tools/gallery/tarvok_gallery");
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs the gallery on a run folder; returns its exit status (-1 when it did not exit normally).
int runGallery(const fs::path& runFolder, const fs::path& output) {
  const std::string command = quoted(galleryProgram()) + " --run " + quoted(runFolder) + " " + quoted(output);
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path freshTempFolder(const std::string& name) {
  const fs::path p = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

int channelDistance(video::SColor c, video::SColor d) {
  return std::abs(static_cast<int>(c.getRed()) - static_cast<int>(d.getRed())) +
         std::abs(static_cast<int>(c.getGreen()) - static_cast<int>(d.getGreen())) +
         std::abs(static_cast<int>(c.getBlue()) - static_cast<int>(d.getBlue()));
}

// What one picture area holds compared with the empty background.
struct PictureStats {
  double coveredShare = 0;  // share of pixels that differ from the background
  int coveredWidth = 0;     // extent of the differing pixels
  int coveredHeight = 0;
  bool touchesEdge = false;  // a differing pixel on the outermost ring
  bool allMagenta = true;
};

PictureStats pictureStats(video::IImage* sheet, int index) {
  const video::SColor background(g::pictureBackground);
  const video::SColor magenta(0xFFFF00FFu);
  PictureStats s;
  int covered = 0, left = g::pictureSide, right = -1, top = g::pictureSide, bottom = -1;
  for (int y = 0; y < g::pictureSide; ++y)
    for (int x = 0; x < g::pictureSide; ++x) {
      const video::SColor c = sheet->getPixel(static_cast<u32>(g::tileLeft(index) + x),
                                              static_cast<u32>(g::tileTop(index) + y));
      if (channelDistance(c, magenta) > 6) s.allMagenta = false;
      if (channelDistance(c, background) <= 24) continue;
      ++covered;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
      if (x == 0 || y == 0 || x == g::pictureSide - 1 || y == g::pictureSide - 1) s.touchesEdge = true;
    }
  s.coveredShare = static_cast<double>(covered) / (g::pictureSide * g::pictureSide);
  s.coveredWidth = right - left + 1;
  s.coveredHeight = bottom - top + 1;
  return s;
}

// Pixels of the name strip that stand out from its background: the letters.
int labelInk(video::IImage* sheet, int index) {
  const video::SColor background(g::labelBackground);
  int ink = 0;
  for (int y = g::pictureSide; y < g::tileHeight; ++y)
    for (int x = 0; x < g::tileWidth; ++x)
      if (channelDistance(sheet->getPixel(static_cast<u32>(g::tileLeft(index) + x),
                                          static_cast<u32>(g::tileTop(index) + y)),
                          background) > 60)
        ++ink;
  return ink;
}

struct Tile {
  int index;
  std::string path;
  bool model;
};

// The sheet's order: models, textures, shader layers, item icons.
std::vector<Tile> sheetTiles() {
  std::vector<Tile> out;
  for (const std::string& m : a::meshFiles()) out.push_back({static_cast<int>(out.size()), m, true});
  for (const std::string& t : a::textureFiles()) out.push_back({static_cast<int>(out.size()), t, false});
  for (const std::string& t : a::shaderLayerTextureFiles()) out.push_back({static_cast<int>(out.size()), t, false});
  for (const std::string& i : a::itemIconFiles())
    out.push_back({static_cast<int>(out.size()), a::guiFolder + "imagesets/" + i, false});
  return out;
}

video::IImage* loadImage(IrrlichtDevice* device, const fs::path& path) {
  return fs::exists(path) ? device->getVideoDriver()->createImageFromFile(path.c_str()) : nullptr;
}

class GallerySheet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SIrrlichtCreationParameters p;
    p.DriverType = video::EDT_NULL;
    p.LoggingLevel = ELL_NONE;
    device = createDeviceEx(p);
    ASSERT_NE(device, nullptr);
    folder = freshTempFolder("tarvok-gallery");
    status = runGallery(fs::current_path(), folder / "sheet.png");
    sheet = loadImage(device, folder / "sheet.png");
  }
  static void TearDownTestSuite() {
    if (sheet) sheet->drop();
    device->drop();
    fs::remove_all(folder);
    sheet = nullptr;
    device = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(status, 0) << "the gallery failed; the gl tests need a display (xvfb-run)";
    ASSERT_NE(sheet, nullptr) << "no sheet written";
  }
  static IrrlichtDevice* device;
  static video::IImage* sheet;
  static fs::path folder;
  static int status;
};
IrrlichtDevice* GallerySheet::device = nullptr;
video::IImage* GallerySheet::sheet = nullptr;
fs::path GallerySheet::folder;
int GallerySheet::status = -1;

TEST_F(GallerySheet, HoldsOneTilePerListedFileInFullRows) {
  const size_t files = a::meshFiles().size() + a::textureFiles().size() + a::shaderLayerTextureFiles().size() +
                       a::itemIconFiles().size();
  const size_t rows = (files + g::columns - 1) / g::columns;
  ASSERT_EQ(sheet->getDimension(),
            core::dimension2du(g::columns * g::tileWidth, static_cast<u32>(rows * g::tileHeight)));
  // Cells after the last tile stay empty: nothing was drawn past the lists.
  for (size_t cell = files; cell < rows * g::columns; ++cell) {
    EXPECT_EQ(labelInk(sheet, static_cast<int>(cell)), 0) << "cell " << cell;
    EXPECT_EQ(sheet->getPixel(static_cast<u32>(g::tileLeft(static_cast<int>(cell)) + g::pictureSide / 2),
                              static_cast<u32>(g::tileTop(static_cast<int>(cell)) + g::pictureSide / 2)),
              video::SColor(g::labelBackground));
  }
}

TEST_F(GallerySheet, EveryModelFillsItsPictureWithoutBeingCutOff) {
  for (const Tile& tile : sheetTiles()) {
    if (!tile.model) continue;
    SCOPED_TRACE(tile.path);
    const PictureStats s = pictureStats(sheet, tile.index);
    EXPECT_FALSE(s.allMagenta) << "did not load";
    // Drawn at all: more than a few stray pixels differ from the background.
    EXPECT_GT(s.coveredShare, 0.02);
    // Framed by its bounds: the model spans a good part of the picture, and
    // no part of it reaches the picture's edge.
    EXPECT_GT(std::max(s.coveredWidth, s.coveredHeight), g::pictureSide * 2 / 5);
    EXPECT_FALSE(s.touchesEdge);
    EXPECT_GT(labelInk(sheet, tile.index), 20) << "no name";
  }
}

TEST_F(GallerySheet, EveryTextureAndIconIsDrawnOverItsPicture) {
  for (const Tile& tile : sheetTiles()) {
    if (tile.model) continue;
    SCOPED_TRACE(tile.path);
    const PictureStats s = pictureStats(sheet, tile.index);
    EXPECT_FALSE(s.allMagenta) << "did not load";
    EXPECT_GT(s.coveredShare, 0.10);
    EXPECT_GT(labelInk(sheet, tile.index), 20) << "no name";
  }
}

// A run folder that links to the real one, less the given files.
fs::path runFolderWithout(const fs::path& root, const std::vector<std::string>& missing) {
  const fs::path run = fs::current_path();
  for (const char* top : {"media", "models", "cegui"}) {
    fs::create_directories(root / top);
    for (const auto& entry : fs::recursive_directory_iterator(run / top)) {
      const fs::path relative = fs::relative(entry.path(), run);
      if (entry.is_directory()) fs::create_directories(root / relative);
      else if (std::find(missing.begin(), missing.end(), relative.string()) == missing.end())
        fs::create_symlink(entry.path(), root / relative);
    }
  }
  return root;
}

TEST(GalleryRun, AFileThatDoesNotLoadFailsTheRunAndLeavesAMagentaTile) {
  SIrrlichtCreationParameters p;
  p.DriverType = video::EDT_NULL;
  p.LoggingLevel = ELL_NONE;
  IrrlichtDevice* device = createDeviceEx(p);
  ASSERT_NE(device, nullptr);
  const fs::path folder = freshTempFolder("tarvok-gallery-missing");
  // One of each kind of tile: a model, a texture, an item icon.
  const std::vector<std::string> missing = {a::meshStick, a::textureCliffs,
                                            a::guiFolder + "imagesets/" + a::iconSugar};
  const fs::path run = runFolderWithout(folder / "run", missing);
  EXPECT_EQ(runGallery(run, folder / "sheet.png"), 1);
  video::IImage* sheet = loadImage(device, folder / "sheet.png");
  ASSERT_NE(sheet, nullptr) << "the sheet is written even when a file is missing";
  for (const Tile& tile : sheetTiles()) {
    const bool gone = std::find(missing.begin(), missing.end(), tile.path) != missing.end();
    EXPECT_EQ(pictureStats(sheet, tile.index).allMagenta, gone) << tile.path;
  }
  sheet->drop();
  device->drop();
  fs::remove_all(folder);
}

}  // namespace
