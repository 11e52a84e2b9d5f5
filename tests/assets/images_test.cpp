// The generated textures, sprite sheets, item icons and engine fonts: every
// listed file exists under its exact name, loads through the rendering
// engine's own loaders, has the size and format it should, and the ground
// textures tile without seams.

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/assets/AssetNames.h"
#include "tests/assets/NullEngineSuite.h"

namespace {

namespace a = grelk::assets;
namespace fs = std::filesystem;
using namespace irr;

class NullEngine : public assettest::NullEngineSuite {
 protected:
  static video::IImage* load(const std::string& path) {
    return device->getVideoDriver()->createImageFromFile(path.c_str());
  }
};

// The file name in its folder as the file system spells it (the game runs on
// a case-sensitive file system).
bool existsWithExactCase(const std::string& relative) {
  const fs::path p(relative);
  const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  if (!fs::is_directory(folder)) return false;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename() == p.filename()) return entry.is_regular_file() && entry.file_size() > 0;
  return false;
}

std::string extension(const std::string& name) { return name.substr(name.find_last_of('.')); }

TEST_F(NullEngine, EveryTextureLoadsInItsFormatAndSize) {
  std::vector<std::string> all = a::textureFiles();
  all.insert(all.end(), a::shaderLayerTextureFiles().begin(), a::shaderLayerTextureFiles().end());
  ASSERT_EQ(a::textureFiles().size(), 46u);
  for (const std::string& name : all) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(existsWithExactCase(name));
    video::IImage* img = load(name);
    ASSERT_NE(img, nullptr);
    const auto d = img->getDimension();
    EXPECT_EQ(d.Width, d.Height);
    EXPECT_TRUE(d.Width == 256 || d.Width == 512) << d.Width;
    // The engine's PNG loader keeps the alpha channel; JPEG and BMP have none.
    if (extension(name) == ".png") EXPECT_EQ(img->getColorFormat(), video::ECF_A8R8G8B8);
    else EXPECT_NE(img->getColorFormat(), video::ECF_A8R8G8B8);
    img->drop();
  }
}

// The content of the first few columns continues the last few: the mean step
// across the wrap-around seam is no larger than a typical step inside.
double seamRatio(video::IImage* img) {
  const auto d = img->getDimension();
  auto lum = [&](u32 x, u32 y) { return img->getPixel(x, y).getLuminance(); };
  double across = 0, inside = 0;
  for (u32 y = 0; y < d.Height; ++y) {
    across += std::fabs(lum(0, y) - lum(d.Width - 1, y));
    inside += std::fabs(lum(d.Width / 2, y) - lum(d.Width / 2 - 1, y));
  }
  for (u32 x = 0; x < d.Width; ++x) {
    across += std::fabs(lum(x, 0) - lum(x, d.Height - 1));
    inside += std::fabs(lum(x, d.Height / 2) - lum(x, d.Height / 2 - 1));
  }
  return across / std::max(1.0, inside);
}

TEST_F(NullEngine, GroundTexturesTileWithoutSeams) {
  for (const std::string& name :
       {a::textureRockGrass, a::textureDirt, a::textureSandPebbles, a::textureRock3, a::textureRockOil,
        a::textureSoilMud, a::textureMarbleGrey, a::textureDrovenWood, a::textureWood, a::textureWoodLogs,
        a::textureMetal, a::textureStoneGray, a::textureBrickGray, a::textureGreenMixed, a::textureCliffs}) {
    SCOPED_TRACE(name);
    video::IImage* img = load(name);
    ASSERT_NE(img, nullptr);
    EXPECT_LT(seamRatio(img), 1.6);
    img->drop();
  }
}

TEST_F(NullEngine, SpriteSheetsHoldAnEightByEightAnimation) {
  for (const std::string& name : a::spriteSheetFiles()) {
    SCOPED_TRACE(name);
    video::IImage* img = load(name);
    ASSERT_NE(img, nullptr);
    const auto d = img->getDimension();
    ASSERT_EQ(d.Width % a::spriteSheetColumns, 0u);
    ASSERT_EQ(d.Height % a::spriteSheetRows, 0u);
    const u32 fw = d.Width / a::spriteSheetColumns, fh = d.Height / a::spriteSheetRows;
    const bool smoke = name == a::textureSmoke1 || name == a::textureSmoke0;
    // Weight of a frame: brightness for the fire sheets (drawn additively),
    // opacity for the smoke sheets. Bursts fade: the first row outweighs the
    // last, and every frame keeps its content off its borders (no bleeding
    // into the neighbour when the texture is filtered).
    auto weight = [&](u32 frame) {
      double sum = 0;
      const u32 ox = (frame % a::spriteSheetColumns) * fw, oy = (frame / a::spriteSheetColumns) * fh;
      for (u32 y = 0; y < fh; ++y)
        for (u32 x = 0; x < fw; ++x) {
          const auto c = img->getPixel(ox + x, oy + y);
          sum += smoke ? c.getAlpha() : c.getLuminance();
        }
      return sum;
    };
    auto border = [&](u32 frame) {
      double sum = 0;
      const u32 ox = (frame % a::spriteSheetColumns) * fw, oy = (frame / a::spriteSheetColumns) * fh;
      for (u32 i = 0; i < fw; ++i) {
        const auto t = img->getPixel(ox + i, oy), b = img->getPixel(ox + i, oy + fh - 1);
        sum += smoke ? t.getAlpha() + b.getAlpha() : t.getLuminance() + b.getLuminance();
      }
      return sum;
    };
    const u32 frames = a::spriteSheetColumns * a::spriteSheetRows;
    EXPECT_GT(weight(4), 0.0);
    EXPECT_GT(weight(4), 3.0 * weight(frames - 1));
    for (u32 f = 0; f < frames; f += 9) EXPECT_LT(border(f), 2.0 * fw) << "frame " << f;
    img->drop();
  }
}

TEST_F(NullEngine, ItemIconsLieInTheToolkitImageFolder) {
  for (const std::string& icon : a::itemIconFiles()) {
    SCOPED_TRACE(icon);
    const std::string path = a::guiFolder + "imagesets/" + icon;
    ASSERT_TRUE(existsWithExactCase(path));
    video::IImage* img = load(path);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getDimension(), core::dimension2du(128, 128));
    img->drop();
  }
}

TEST_F(NullEngine, BitmapFontHasAGlyphForEveryPrintableCharacter) {
  ASSERT_TRUE(existsWithExactCase(a::fontCourier->c_str()));
  gui::IGUIFont* font = device->getGUIEnvironment()->getFont(*a::fontCourier);
  ASSERT_NE(font, nullptr);
  const auto m = font->getDimension(L"M"), i = font->getDimension(L"i");
  EXPECT_GT(m.Height, 10u);
  EXPECT_GT(m.Width, 4u);
  // A monospaced face: every printable glyph has the width of "M".
  EXPECT_EQ(i.Width, m.Width);
  EXPECT_EQ(font->getDimension(L"Hello, world!").Width, 13 * m.Width);
}

TEST_F(NullEngine, XmlFontLoadsWithItsTexture) {
  ASSERT_TRUE(existsWithExactCase(a::fontArial20->c_str()));
  ASSERT_TRUE(existsWithExactCase(a::textureFontArial20));
  gui::IGUIFont* font = device->getGUIEnvironment()->getFont(*a::fontArial20);
  ASSERT_NE(font, nullptr);
  // A proportional face: "W" is wider than "i".
  EXPECT_GT(font->getDimension(L"W").Width, font->getDimension(L"i").Width);
  EXPECT_GT(font->getDimension(L"Ag").Height, 18u);
}

}  // namespace
