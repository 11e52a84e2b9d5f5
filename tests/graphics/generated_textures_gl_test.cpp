// The generated textures, painted by the real OpenGL driver and read back.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "GlTestDevice.h"
#include "framework/rendering/MaterialFactory.h"

namespace {

using framework::irrlicht::MaterialFactory;
using tarvok_test::GlTestDevice;
using tarvok_test::texel;

// Reads the texture as one 32-bit value per pixel, so callers check the format with expectShape
// first. Pixel (x, y) lands at y * width + x. The copy is made before unlock because the locked
// pointer is not valid after it.
std::vector<irr::u32> allPixels(irr::video::ITexture* texture) {
  const auto size = texture->getSize();
  std::vector<irr::u32> out(size.Width * size.Height);
  auto* p = static_cast<irr::u32*>(texture->lock(irr::video::ETLM_READ_ONLY, 0));
  std::copy(p, p + out.size(), out.begin());
  texture->unlock();
  return out;
}

class GeneratedTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device check comes first because the factory is built on gl.device().
    REQUIRE_GL_DEVICE(gl);
    factory = std::make_unique<MaterialFactory>(gl.device(), nullptr);
  }
  // Declared before the factory, so the factory is destroyed first, while the device still exists.
  GlTestDevice gl;
  std::unique_ptr<MaterialFactory> factory;
};

void expectShape(irr::video::ITexture* texture, irr::u32 side) {
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getColorFormat(), irr::video::ECF_A8R8G8B8);
  EXPECT_EQ(texture->getSize(), irr::core::dimension2du(side, side));
  EXPECT_EQ(texture->getName().getPath(), irr::io::path("texture"));
}

// The colours cover opaque, partly transparent and fully transparent values. The colour bytes of
// 0x7700FF00 must come back unscaled by its alpha.
TEST_F(GeneratedTextures, OnePixelTexturesHoldTheirColourExactly) {
  struct Case {
    std::function<irr::video::ITexture*()> make;
    irr::u32 colour;
  };
  const std::vector<Case> cases = {
      {[&] { return factory->createBlackTexture(); }, 0xFF000000u},
      {[&] { return factory->createCyanTexture(); }, 0xF068DBD7u},
      {[&] { return factory->createSolidTexture(0xFFFF0000u); }, 0xFFFF0000u},
      {[&] { return factory->createSolidTexture(0x778A8A8Au); }, 0x778A8A8Au},
      {[&] { return factory->createSolidTexture(0x00000000u); }, 0x00000000u},
      {[&] { return factory->createSolidTexture(0x7700FF00u); }, 0x7700FF00u},
  };
  for (const Case& c : cases) {
    irr::video::ITexture* texture = c.make();
    expectShape(texture, 1);
    EXPECT_EQ(texel(texture, 0, 0), c.colour);
  }
}

// The expected values fit n = x * 32 + y, k = n mod 33 and a grey of 211 + min(k, 32 - k). Row 16
// of column 0 is the peak, 227 (0xE3), and k = 17 gives 226. The period is one longer than a
// column, so the wave slips by one texel from column to column.
TEST_F(GeneratedTextures, StripesFollowTheTriangleWaveColumnByColumn) {
  irr::video::ITexture* texture = factory->createStripeTexture();
  expectShape(texture, 32);
  EXPECT_EQ(texel(texture, 0, 0), 0xFFD3D3D3u);
  EXPECT_EQ(texel(texture, 0, 16), 0xFFE3E3E3u);
  EXPECT_EQ(texel(texture, 0, 17), 0xFFE2E2E2u);
  EXPECT_EQ(texel(texture, 1, 0), 0xFFD3D3D3u);  // n = 32 -> k = 32 -> 211
  EXPECT_EQ(texel(texture, 1, 1), 0xFFD3D3D3u);  // n = 33 -> k = 0 -> 211
  EXPECT_EQ(texel(texture, 1, 2), 0xFFD4D4D4u);
}

TEST_F(GeneratedTextures, NoiseTextureIsMirroredBothWaysAndOpaque) {
  irr::video::ITexture* texture = factory->createNoiseTexture();
  expectShape(texture, 512);
  const std::vector<irr::u32> p = allPixels(texture);
  // The odd steps of 37 and 41 give 14 * 13 = 182 sample points that do not fall into step with a
  // power-of-two pattern.
  auto at = [&](int x, int y) { return p[y * 512 + x]; };
  for (int y = 0; y < 512; y += 37) {
    for (int x = 0; x < 512; x += 41) {
      EXPECT_EQ(at(x, y), at(511 - x, y));
      EXPECT_EQ(at(x, y), at(x, 511 - y));
    }
  }
  std::set<irr::u32> distinct;
  for (irr::u32 c : p) {
    ASSERT_EQ(c >> 24, 255u);
    // One value k drives all three channels: B = G0, G = G0 - 1 and
    // R = R0 + 1 with G0 - R0 = 10 (one off where 235 - k and 245 - k round
    // across a whole number differently).
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    ASSERT_EQ(b - g, 1);
    ASSERT_NEAR(r - b, -9, 1);
    distinct.insert(c);
  }
  EXPECT_GT(distinct.size(), 50u) << "cellular noise should give many shades";
}

TEST_F(GeneratedTextures, BandedTexturesUseOnlyTheirPalette) {
  irr::video::ITexture* green = factory->createGreenBandTexture();
  expectShape(green, 64);
  const std::set<irr::u32> greens = {0xFF2DED00u, 0xFF28D600u, 0xFF9BD600u, 0xFF1B9100u};
  for (irr::u32 c : allPixels(green)) ASSERT_TRUE(greens.count(c)) << std::hex << c;

  irr::video::ITexture* fallback = factory->createDefaultTexture();
  expectShape(fallback, 1024);
  // Two of the three colours have zero alpha. 0x00928D89 is allowed but not demanded below, so a
  // texture without it still passes.
  const std::set<irr::u32> pale = {0xFFEFE7A0u, 0x008A786Eu, 0x00928D89u};
  std::set<irr::u32> seen;
  for (irr::u32 c : allPixels(fallback)) {
    ASSERT_TRUE(pale.count(c)) << std::hex << c;
    seen.insert(c);
  }
  EXPECT_TRUE(seen.count(0xFFEFE7A0u));
  EXPECT_TRUE(seen.count(0x008A786Eu));
}

TEST_F(GeneratedTextures, GreenYellowBandsStayOpaqueWhenRedRunsPastItsByte) {
  // The yellow-brown band's red is m + 40 with m up to 230: held at 255, it
  // must never reach the alpha byte.
  for (int attempt = 0; attempt < 8; ++attempt) {
    irr::video::ITexture* texture = factory->createGreenYellowBandTexture();
    expectShape(texture, 32);
    for (irr::u32 c : allPixels(texture)) {
      ASSERT_EQ(c >> 24, 255u) << std::hex << c;
      // The two flat greens do not follow the red rule (0xFF2DED00 has red 45 and green 237), so
      // they are passed over before it is checked.
      if (c == 0xFF2DED00u || c == 0xFF28D600u) continue;
      const int r = (c >> 16) & 255, g = (c >> 8) & 255;
      ASSERT_EQ(c & 255, 0u);
      // Green holds m itself: m = 200 gives red 240, while m = 230 would give 270 and is held at
      // 255. Unheld, 270 is 0x10E, whose ninth bit falls in the alpha byte once red is shifted
      // into place.
      ASSERT_EQ(r, std::min(g + 40, 255));
    }
  }
}

TEST_F(GeneratedTextures, NoisyTexturesKeepTheirRecipesChannelRules) {
  irr::video::ITexture* speckle = factory->createSpeckleTexture();
  expectShape(speckle, 128);
  for (irr::u32 c : allPixels(speckle)) {
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    ASSERT_EQ(c >> 24, 255u);
    ASSERT_TRUE(r == g && g == b);
    ASSERT_GE(r, 128);  // t alone is at least 128
  }

  irr::video::ITexture* pale = factory->createPaleTurbulenceTexture();
  expectShape(pale, 64);
  for (irr::u32 c : allPixels(pale)) {
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    ASSERT_EQ(c >> 24, 255u);
    // Red and green are equal and run from 220 to 220 + 34 = 254, while blue has its own, higher
    // floor of 232.
    ASSERT_EQ(r, g);
    ASSERT_GE(r, 220);
    ASSERT_LE(r, 254);  // m is at most 34 after the speckle rule
    ASSERT_GE(b, 232);
    ASSERT_LE(b, 255);
  }

  irr::video::ITexture* wood = factory->createWoodTexture();
  expectShape(wood, 1024);
  for (irr::u32 c : allPixels(wood)) {
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    ASSERT_EQ(c >> 24, 255u);
    ASSERT_EQ(b, 30);
    // Red is green + 50, so green's range of 30 to 158 puts red between 80 and 208, and no channel
    // can run past its byte.
    ASSERT_EQ(r - g, 50);
    ASSERT_GE(g, 30);
    ASSERT_LE(g, 158);
  }
}

TEST_F(GeneratedTextures, SixteenBitDriverTexturesGiveNoTexture) {
  // With the driver asked to make 16-bit textures, addTexture comes back in
  // A1R5G5B5 and every generator must answer null instead of painting it.
  gl.driver()->setTextureCreationFlag(irr::video::ETCF_ALWAYS_16_BIT, true);
  gl.driver()->setTextureCreationFlag(irr::video::ETCF_ALWAYS_32_BIT, false);
  // The probe asks for 32 bits just as expectShape demands of the generators. The format it comes
  // back in shows whether the driver obeys the flags.
  irr::video::ITexture* probe =
      gl.driver()->addTexture(irr::core::dimension2du(2, 2), "probe", irr::video::ECF_A8R8G8B8);
  // A missing probe also skips, since it proves nothing about the format the generators would get.
  if (!probe || probe->getColorFormat() == irr::video::ECF_A8R8G8B8) {
    GTEST_SKIP() << "this driver keeps 32-bit textures whatever the flags say";
  }
  // A one-pixel and a patterned generator are both asked, so the refusal is seen on either kind.
  EXPECT_EQ(factory->createBlackTexture(), nullptr);
  EXPECT_EQ(factory->createStripeTexture(), nullptr);
}

}  // namespace
