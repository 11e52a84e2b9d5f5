// The effect handler's light buffer under OpenGL: it starts as the ambient
// colour, which stays where no light reaches, and each light's share is
// added on top of it (screen = scene x light buffer, so a lost ambient
// turns every unlit or shadowed surface black).
#include <gtest/gtest.h>

#include <cstdlib>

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

  // One light buffer with the ambient grey level; answers the grey levels
  // at the left (unlit) and the right (lit) of its middle row.
  std::pair<int, int> lightBufferWith(int ambient) {
    EffectHandler effects(gl.device(), irr::core::dimension2du(kWidth, kHeight));
    EXPECT_TRUE(effects.isSupported());
    effects.setAmbientColour(irr::video::SColor(255, ambient, ambient, ambient));
    effects.addShadowLight(SShadowLight(512, irr::core::vector3df(8, 0, 0), irr::core::vector3df(8, 0, 10),
                                        irr::video::SColorf(1, 1, 1, 1), 1.0f, 30.0f, 0.6f));
    effects.addShadowEntry(wall, 0, EffectHandler::ReceiveOnly);
    irr::video::IVideoDriver* driver = gl.driver();
    driver->beginScene(true, true, irr::video::SColor(0xff000000));
    effects.update();
    driver->endScene();
    // The buffer drawn over the back buffer and read back.
    driver->beginScene(true, true, irr::video::SColor(0xff0000ff));
    driver->draw2DImage(effects.getLightBuffer(), irr::core::position2di(0, 0));
    irr::video::IImage* image = framework::irrlicht::captureBackBuffer(driver);
    driver->endScene();
    if (!image) return {-1, -1};
    const std::pair<int, int> levels(image->getPixel(kWidth / 8, kHeight / 2).getRed(),
                                     image->getPixel(kWidth * 15 / 16, kHeight / 2).getRed());
    image->drop();
    return levels;
  }

  static constexpr irr::u32 kWidth = 320, kHeight = 240;
  GlTestDevice gl{kWidth, kHeight};
  irr::scene::IMeshSceneNode* wall = nullptr;
};

TEST_F(EffectLightBuffer, TheAmbientStaysWhereNoLightReachesAndTheLightIsAddedToIt) {
  // The light's own share, over a black ambient.
  const auto [dark, light] = lightBufferWith(0);
  ASSERT_EQ(dark, 0) << "the left of the wall is beyond the light's reach";
  ASSERT_GT(light, 40) << "the light reaches the right of the wall";
  for (const int ambient : {0x40, 0x80, 0xb4}) {
    const auto [unlit, lit] = lightBufferWith(ambient);
    EXPECT_NEAR(unlit, ambient, 1) << "ambient " << ambient;
    // Added as 1 - (1 - light)(1 - ambient): brighter than either alone.
    const double expected = 255.0 - (255.0 - light) * (255.0 - ambient) / 255.0;
    EXPECT_NEAR(lit, expected, 3) << "ambient " << ambient << ", light alone " << light;
  }
}

}  // namespace
