// The effect handler without shadow entries and glow draws the scene
// straight to the screen (its white light buffer would change nothing):
// the picture equals the one drawn through the scene buffer and the light
// buffer, and what is drawn after the effects still meets an empty depth
// buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "GlTestDevice.h"
#include "framework/rendering/EffectHandler.h"
#include "tests/support/FramePixels.h"

namespace {

using framework::irrlicht::EffectHandler;
using framework::irrlicht::SShadowLight;
using irr::core::vector3df;
using tarvok_test::GlTestDevice;

class EffectDirectFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_GL_DEVICE(gl);
    irr::scene::ISceneManager* smgr = gl.scene();
    smgr->addCameraSceneNode(nullptr, vector3df(0, 0, 0), vector3df(0, 0, 1));
    // A checkered wall across the view and a block in front of it.
    irr::video::ITexture* checker = gl.driver()->addTexture(irr::core::dimension2du(16, 16), "checker",
                                                             irr::video::ECF_A8R8G8B8);
    ASSERT_NE(checker, nullptr);
    auto* texels = static_cast<irr::u32*>(checker->lock(irr::video::ETLM_READ_WRITE, 0));
    ASSERT_NE(texels, nullptr);
    for (irr::u32 y = 0; y < 16; ++y)
      for (irr::u32 x = 0; x < 16; ++x) texels[y * 16 + x] = (x / 4 + y / 4) % 2 ? 0xffc08040u : 0xff3070a0u;
    checker->unlock();
    for (const auto& [at, scale] : {std::pair(vector3df(0, 0, 10), vector3df(40, 40, 1)),
                                    std::pair(vector3df(-1, 0.5f, 6), vector3df(2, 2, 2))}) {
      irr::scene::IMeshSceneNode* node = smgr->addCubeSceneNode(1.0f, nullptr, -1, at, vector3df(), scale);
      node->setMaterialFlag(irr::video::EMF_LIGHTING, false);
      node->setMaterialTexture(0, checker);
    }
    // Drawn by hand after the effects, behind the wall: it shows only if
    // the screen's depth buffer is empty then.
    late = smgr->addCubeSceneNode(1.0f, nullptr, -1, vector3df(0, 0, 20), vector3df(), vector3df(2, 2, 2));
    late->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    late->getMaterial(0).EmissiveColor = irr::video::SColor(0xffffffff);
    late->setVisible(false);
  }

  // The frame through the effects, with the late node drawn after them.
  std::vector<irr::u32> draw(bool withEntryOutOfSight) {
    EffectHandler effects(gl.device(), irr::core::dimension2du(kWidth, kHeight));
    EXPECT_TRUE(effects.isSupported());
    effects.setAmbientColour(irr::video::SColor(255, 0x40, 0x40, 0x40));
    effects.setClearColour(irr::video::SColor(0xff203040));
    effects.addShadowLight(SShadowLight(512, vector3df(2, 0, 0), vector3df(0, 0, 10),
                                        irr::video::SColorf(1, 1, 1, 1), 1.0f, 30.0f, 1.2f));
    // Behind the camera and the light: it makes the handler take the long
    // way (shadow maps, light buffer, scene buffer) without lighting
    // anything in view, so the light buffer stays white.
    irr::scene::IMeshSceneNode* away = gl.scene()->addCubeSceneNode(1.0f, nullptr, -1, vector3df(0, 0, -30));
    away->setVisible(false);
    if (withEntryOutOfSight) effects.addShadowEntry(away, 0, EffectHandler::ReceiveOnly);
    irr::video::IVideoDriver* driver = gl.driver();
    driver->beginScene(true, true, irr::video::SColor(0xff000000));
    effects.update();
    late->render();
    std::vector<irr::u32> pixels = testsupport::framePixels(driver);
    driver->endScene();
    away->remove();
    return pixels;
  }

  static constexpr irr::u32 kWidth = 320, kHeight = 240;
  GlTestDevice gl{kWidth, kHeight};
  irr::scene::IMeshSceneNode* late = nullptr;
};

TEST_F(EffectDirectFrame, TheSceneStraightToTheScreenLooksAsThroughTheBuffers) {
  const std::vector<irr::u32> direct = draw(false);
  const std::vector<irr::u32> buffered = draw(true);
  ASSERT_EQ(direct.size(), kWidth * kHeight);
  ASSERT_EQ(buffered.size(), direct.size());
  const testsupport::FrameDifference difference = testsupport::frameDifference(direct, buffered, 1);
  EXPECT_EQ(difference.differing, 0u) << "most by " << difference.largest;
  // The picture holds both checker colours and the late white block in the
  // middle, over the wall it lies behind.
  const irr::u32 middle = direct[(kHeight / 2) * kWidth + kWidth / 2];
  EXPECT_EQ(middle & 0xffffffu, 0xffffffu) << "what is drawn after the effects meets an empty depth buffer";
  EXPECT_EQ(buffered[(kHeight / 2) * kWidth + kWidth / 2] & 0xffffffu, 0xffffffu);
  const std::size_t warm = std::count_if(direct.begin(), direct.end(), [](irr::u32 c) { return (c & 0xffffff) == 0xc08040; });
  const std::size_t cool = std::count_if(direct.begin(), direct.end(), [](irr::u32 c) { return (c & 0xffffff) == 0x3070a0; });
  EXPECT_GT(warm, 1000u);
  EXPECT_GT(cool, 1000u);
}

}  // namespace
