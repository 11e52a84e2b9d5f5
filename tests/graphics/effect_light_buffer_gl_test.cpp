// The effect handler's light buffer under OpenGL: it starts as the ambient
// colour, which stays where no light reaches, and each light's share is
// added on top of it (screen = scene x light buffer, so a lost ambient
// turns every unlit or shadowed surface black).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "GlTestDevice.h"
#include "framework/rendering/BackBufferCapture.h"
#include "framework/rendering/EffectHandler.h"

namespace {

using framework::irrlicht::EffectHandler;
using framework::irrlicht::SShadowLight;
using tarvok_test::GlTestDevice;

class EffectLightBuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_GL_DEVICE(gl);
    irr::scene::ISceneManager* smgr = gl.scene();
    smgr->addCameraSceneNode(nullptr, irr::core::vector3df(0, 0, 0), irr::core::vector3df(0, 0, 1));
    // A wall filling the view; the light, off to the right, reaches only the
    // right part of it.
    wall = smgr->addCubeSceneNode(1.0f, nullptr, -1, irr::core::vector3df(0, 0, 10), irr::core::vector3df(),
                                  irr::core::vector3df(40, 40, 1));
    wall->setMaterialFlag(irr::video::EMF_LIGHTING, false);
  }

  // One light buffer with the ambient grey level, the wall receiving the
  // light and, when given, a node that only casts (or has another mode);
  // answers the grey levels of the middle row at the columns.
  std::vector<int> lightBufferWith(int ambient, const std::vector<irr::u32>& columns,
                                   irr::scene::ISceneNode* caster = nullptr,
                                   EffectHandler::ShadowMode casterMode = EffectHandler::CastOnly) {
    EffectHandler effects(gl.device(), irr::core::dimension2du(kWidth, kHeight));
    EXPECT_TRUE(effects.isSupported());
    effects.setAmbientColour(irr::video::SColor(255, ambient, ambient, ambient));
    effects.addShadowLight(SShadowLight(512, irr::core::vector3df(8, 0, 0), irr::core::vector3df(8, 0, 10),
                                        irr::video::SColorf(1, 1, 1, 1), 1.0f, 30.0f, 0.6f));
    effects.addShadowEntry(wall, 0, EffectHandler::ReceiveOnly);
    if (caster) effects.addShadowEntry(caster, 0, casterMode);
    irr::video::IVideoDriver* driver = gl.driver();
    driver->beginScene(true, true, irr::video::SColor(0xff000000));
    effects.update();
    driver->endScene();
    // The buffer drawn over the back buffer and read back.
    driver->beginScene(true, true, irr::video::SColor(0xff0000ff));
    driver->draw2DImage(effects.getLightBuffer(), irr::core::position2di(0, 0));
    irr::video::IImage* image = framework::irrlicht::captureBackBuffer(driver);
    driver->endScene();
    std::vector<int> levels;
    if (!image) return levels;
    for (const irr::u32 x : columns) levels.push_back(image->getPixel(x, kHeight / 2).getRed());

    image->drop();
    return levels;
  }

  // A square in front of the unlit left of the wall, its texture's left
  // half clear, its right half opaque; null when the texture cannot be made.
  irr::scene::IMeshSceneNode* halfClearPane() {
    irr::video::ITexture* halfClear =
        gl.driver()->addTexture(irr::core::dimension2du(16, 16), "half clear", irr::video::ECF_A8R8G8B8);
    if (!halfClear) return nullptr;
    auto* pixels = static_cast<irr::u32*>(halfClear->lock(irr::video::ETLM_READ_WRITE, 0));
    if (!pixels) return nullptr;
    for (irr::u32 y = 0; y < 16; ++y)
      for (irr::u32 x = 0; x < 16; ++x) pixels[y * 16 + x] = x < 8 ? 0x00808080u : 0xff808080u;
    halfClear->unlock();
    irr::scene::IMeshSceneNode* pane = gl.scene()->addCubeSceneNode(
        1.0f, nullptr, -1, irr::core::vector3df(-2.5f, 0, 5), irr::core::vector3df(), irr::core::vector3df(2, 2, 0.01f));
    pane->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    pane->setMaterialTexture(0, halfClear);
    return pane;
  }

  // The pane spans x from -3.5 to -1.5 at depth 5: columns through its clear
  // half, its opaque half and beside it, with the pixels per unit at depth 1
  // (the field of view is vertical).
  std::vector<irr::u32> paneColumns() {
    const float focal = kHeight / 2.0f / std::tan(gl.scene()->getActiveCamera()->getFOV() / 2.0f);
    auto column = [&](float x) { return static_cast<irr::u32>(kWidth / 2.0f + x / 5.0f * focal); };
    return {column(-3.2f), column(-1.8f), column(-0.5f)};
  }

  static constexpr irr::u32 kWidth = 320, kHeight = 240;
  GlTestDevice gl{kWidth, kHeight};
  irr::scene::IMeshSceneNode* wall = nullptr;
};

TEST_F(EffectLightBuffer, TheAmbientStaysWhereNoLightReachesAndTheLightIsAddedToIt) {
  const std::vector<irr::u32> columns = {kWidth / 8, kWidth * 15 / 16};  // unlit, lit
  // The light's own share, over a black ambient.
  const std::vector<int> alone = lightBufferWith(0, columns);
  ASSERT_EQ(alone.size(), 2u);
  const int light = alone[1];
  ASSERT_EQ(alone[0], 0) << "the left of the wall is beyond the light's reach";
  ASSERT_GT(light, 40) << "the light reaches the right of the wall";
  for (const int ambient : {0x40, 0x80, 0xb4}) {
    const std::vector<int> levels = lightBufferWith(ambient, columns);
    ASSERT_EQ(levels.size(), 2u);
    const int unlit = levels[0], lit = levels[1];
    EXPECT_NEAR(unlit, ambient, 1) << "ambient " << ambient;
    // Added as 1 - (1 - light)(1 - ambient): brighter than either alone.
    const double expected = 255.0 - (255.0 - light) * (255.0 - ambient) / 255.0;
    EXPECT_NEAR(lit, expected, 3) << "ambient " << ambient << ", light alone " << light;
  }
}

// A node that only casts is washed white in the light buffer (nothing
// darkens it), and only where its texture is opaque: through its clear
// texels the ambient shows.
TEST_F(EffectLightBuffer, ACastingNodeIsWashedWhiteOnlyWhereItsTextureIsOpaque) {
  irr::scene::IMeshSceneNode* pane = halfClearPane();
  ASSERT_NE(pane, nullptr);
  pane->setMaterialType(irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
  const std::vector<int> levels = lightBufferWith(0x40, paneColumns(), pane);
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_NEAR(levels[0], 0x40, 1) << "through the clear half";
  EXPECT_EQ(levels[1], 255) << "the opaque half";
  EXPECT_NEAR(levels[2], 0x40, 1) << "beside the pane";
}

// The same through a layer drawn by a program of the game's own over a
// transparent base (a portal's glow ring, say), for a node that casts and
// for one kept out of the shadows: its clear texels leave the wall's light
// behind them as it is. Washed solid white, the layer's whole triangles
// showed on the walls behind it as bright jagged shapes.
TEST_F(EffectLightBuffer, AProgramLayerOverATransparentBaseIsWashedOnlyWhereItsTextureIsOpaque) {
  irr::video::IVideoDriver* driver = gl.driver();
  irr::video::IGPUProgrammingServices* gpu = driver->getGPUProgrammingServices();
  ASSERT_NE(gpu, nullptr);
  const char* const vertex = "void main() { gl_Position = ftransform(); gl_TexCoord[0] = gl_MultiTexCoord0; }";
  const char* const fragment =
      "uniform sampler2D layer; void main() { gl_FragColor = texture2D(layer, gl_TexCoord[0].xy); }";
  const irr::s32 program = gpu->addHighLevelShaderMaterial(vertex, "main", irr::video::EVST_VS_1_1, fragment, "main",
                                                           irr::video::EPST_PS_1_1, nullptr,
                                                           irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
  ASSERT_GT(program, 0);
  irr::scene::IMeshSceneNode* pane = halfClearPane();
  ASSERT_NE(pane, nullptr);
  pane->setMaterialType(static_cast<irr::video::E_MATERIAL_TYPE>(program));
  for (const EffectHandler::ShadowMode mode : {EffectHandler::CastOnly, EffectHandler::Exclude}) {
    const std::vector<int> levels = lightBufferWith(0x40, paneColumns(), pane, mode);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_NEAR(levels[0], 0x40, 1) << "through the clear half, mode " << mode;
    EXPECT_NEAR(levels[2], 0x40, 1) << "beside the pane, mode " << mode;
  }
}

}  // namespace
