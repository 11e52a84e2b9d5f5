// The art gallery program: it draws every model, texture and item icon into
// one contact sheet. The sheet has one tile per listed file; every model tile
// shows a model that fills its picture without being cut off, every texture
// and icon tile shows its picture, every tile carries a name; a file that
// does not load fails the run and leaves a magenta tile.

#include <gtest/gtest.h>
#include <irrlicht.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/assets/AssetNames.h"
#include "tests/support/RunFolder.h"
#include "tools/gallery/GalleryLayout.h"

namespace {

namespace a = grelk::assets;
namespace g = tools::gallery;
namespace fs = std::filesystem;
using namespace irr;

// The program lies in the build's tools folder, beside its run folder.
fs::path galleryProgram() {
  if (const char* path = std::getenv("TARVOK_GALLERY")) return path;
  return testsupport::runFolder().parent_path() / "tools/gallery/tarvok_gallery";
}

// Runs the gallery with the given arguments; returns its exit status (-1
// when it did not start or did not exit normally). No shell: the arguments
// go in as they are.
int runGalleryWith(const std::vector<std::string>& arguments) {
  const std::string program = galleryProgram().string();
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runGallery(const fs::path& runFolder, const fs::path& output) {
  return runGalleryWith({"--run", runFolder.string(), output.string()});
}

// A folder of its own under the system's temporary folder, removed with its content.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : m_Path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(m_Path);
    fs::create_directories(m_Path);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(m_Path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return m_Path; }

 private:
  fs::path m_Path;
};

// The engine on its null driver, to read the sheet back.
struct NullDevice {
  NullDevice() {
    SIrrlichtCreationParameters p;
    p.DriverType = video::EDT_NULL;
    p.LoggingLevel = ELL_NONE;
    device = createDeviceEx(p);
  }
  ~NullDevice() {
    if (device) device->drop();
  }
  NullDevice(const NullDevice&) = delete;
  NullDevice& operator=(const NullDevice&) = delete;
  IrrlichtDevice* device;
};

// The sheet as an image (nullptr when there is none), dropped when it goes.
struct SheetImage {
  SheetImage(IrrlichtDevice* device, const fs::path& path)
      : image(device && fs::exists(path) ? device->getVideoDriver()->createImageFromFile(path.c_str()) : nullptr) {}
  ~SheetImage() {
    if (image) image->drop();
  }
  SheetImage(const SheetImage&) = delete;
  SheetImage& operator=(const SheetImage&) = delete;
  video::IImage* image;
};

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

// One run of the gallery on the build's run folder, shared by the sheet's tests.
class GallerySheet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine = std::make_unique<NullDevice>();
    folder = std::make_unique<TempFolder>("tarvok-gallery");
    status = runGallery(testsupport::runFolder(), folder->path() / "sheet.png");
    loaded = std::make_unique<SheetImage>(engine->device, folder->path() / "sheet.png");
    sheet = loaded->image;
  }
  static void TearDownTestSuite() {
    sheet = nullptr;
    loaded.reset();
    engine.reset();
    folder.reset();
  }
  void SetUp() override {
    ASSERT_NE(engine->device, nullptr);
    ASSERT_EQ(status, 0) << "the gallery failed (not built, or no display: the gl tests run under xvfb-run)";
    ASSERT_NE(sheet, nullptr) << "no sheet written";
  }
  static std::unique_ptr<NullDevice> engine;
  static std::unique_ptr<TempFolder> folder;
  static std::unique_ptr<SheetImage> loaded;
  static video::IImage* sheet;
  static int status;
};
std::unique_ptr<NullDevice> GallerySheet::engine;
std::unique_ptr<TempFolder> GallerySheet::folder;
std::unique_ptr<SheetImage> GallerySheet::loaded;
video::IImage* GallerySheet::sheet = nullptr;
int GallerySheet::status = -1;

TEST_F(GallerySheet, HoldsOneTilePerListedFileInFullRows) {
  // The sheet alone, under its own name: no temporary file stays beside it.
  std::vector<fs::path> written;
  for (const auto& entry : fs::directory_iterator(folder->path())) written.push_back(entry.path().filename());
  EXPECT_EQ(written, std::vector<fs::path>{"sheet.png"});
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
  const fs::path run = testsupport::runFolder();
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
  NullDevice engine;
  ASSERT_NE(engine.device, nullptr);
  TempFolder folder("tarvok-gallery-missing");
  // One of each kind of tile: a model, a texture, an item icon.
  const std::vector<std::string> missing = {a::meshStick, a::textureCliffs,
                                            a::guiFolder + "imagesets/" + a::iconSugar};
  const fs::path run = runFolderWithout(folder.path() / "run", missing);
  EXPECT_EQ(runGallery(run, folder.path() / "sheet.png"), 1);
  const SheetImage sheet(engine.device, folder.path() / "sheet.png");
  ASSERT_NE(sheet.image, nullptr) << "the sheet is written even when a file is missing";
  for (const Tile& tile : sheetTiles()) {
    const bool gone = std::find(missing.begin(), missing.end(), tile.path) != missing.end();
    EXPECT_EQ(pictureStats(sheet.image, tile.index).allMagenta, gone) << tile.path;
  }
}

TEST(GalleryRun, RefusesWhatItCannotDo) {
  TempFolder folder("tarvok-gallery-refused");
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  const std::vector<Case> cases = {
      {{"--run"}, 2},                                   // no folder after --run
      {{"--size", "9"}, 2},                             // no such option
      {{"one.png", "two.png"}, 2},                      // one sheet per run
      {{"--run", (folder.path() / "none").string(), (folder.path() / "s.png").string()}, 1},
      {{"--run", testsupport::runFolder().string(), (folder.path() / "none" / "s.png").string()}, 1},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.arguments) line += a + " ";
    SCOPED_TRACE(line);
    EXPECT_EQ(runGalleryWith(c.arguments), c.status);
    // Nothing is left behind, not even a half-written sheet.
    EXPECT_TRUE(fs::is_empty(folder.path()));
  }
}

}  // namespace
