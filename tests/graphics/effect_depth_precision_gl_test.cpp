// With the effects on, the scene is drawn into the effect handler's render
// targets, whose depth buffer has the bits the device was made with, not
// those of the window. The player's camera sees from 0.001 to 1000 units:
// in the game's window, two surfaces half a unit apart ten units away must
// still stand in their order through the effects, as they do on the screen
// (with 16 bits the rock behind a cave's wall showed through it in jagged
// triangles).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "framework/rendering/EffectHandler.h"
#include "game/graphics/GraphicsDevice.h"
#include "tests/support/FramePixels.h"

namespace {

using framework::irrlicht::EffectHandler;
using framework::irrlicht::SShadowLight;
using irr::core::vector3df;

constexpr irr::u32 kWidth = 320, kHeight = 240;
constexpr irr::u32 kNear = 0xffc03020u, kFar = 0xff2040c0u;

// The game's window, as small as a test needs.
irr::IrrlichtDevice* makeGameDevice() {
  irr::SIrrlichtCreationParameters p =
      grelk::GraphicsDevice::parameters(irr::video::EDT_OPENGL, irr::core::dimension2du(kWidth, kHeight));
  p.LoggingLevel = irr::ELL_ERROR;
  irr::IrrlichtDevice* device = nullptr;
  // The X server now and then refuses a connection right after the last
  // window closed; a short pause and a second try get through.
  for (int attempt = 0; attempt < 20 && !device; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    device = irr::createDeviceEx(p);
  }
  return device;
}

// Two walls across the whole view in one buffer, the near one first and the
// far one after it: where their depths round to one value, the far one,
// drawn last, wins.
irr::scene::IMeshSceneNode* addTwoWalls(irr::scene::ISceneManager* smgr, float nearZ, float farZ) {
  auto* buffer = new irr::scene::SMeshBuffer();
  const float side = 40.0f;
  for (const auto& [z, colour] : {std::pair(nearZ, kNear), std::pair(farZ, kFar)}) {
    const irr::u16 first = static_cast<irr::u16>(buffer->Vertices.size());
    for (const auto& [x, y] : {std::pair(-side, -side), std::pair(-side, side), std::pair(side, side),
                               std::pair(side, -side)}) {
      buffer->Vertices.push_back(irr::video::S3DVertex(x, y, z, 0, 0, -1, irr::video::SColor(colour), 0, 0));
    }
    for (const irr::u16 corner : {0, 1, 2, 0, 2, 3}) buffer->Indices.push_back(static_cast<irr::u16>(first + corner));
  }
  buffer->recalculateBoundingBox();
  buffer->Material.Lighting = false;
  auto* mesh = new irr::scene::SMesh();
  mesh->addMeshBuffer(buffer);
  mesh->recalculateBoundingBox();
  buffer->drop();
  irr::scene::IMeshSceneNode* node = smgr->addMeshSceneNode(mesh);
  mesh->drop();
  return node;
}

TEST(EffectDepthPrecision, TheNearerOfTwoCloseWallsHidesTheOtherThroughTheEffectsAsOnTheScreen) {
  irr::IrrlichtDevice* device = makeGameDevice();
  ASSERT_NE(device, nullptr) << "no OpenGL device: run the gl tests under xvfb-run";
  irr::video::IVideoDriver* driver = device->getVideoDriver();
  irr::scene::ISceneManager* smgr = device->getSceneManager();
  irr::scene::ICameraSceneNode* camera = smgr->addCameraSceneNode(nullptr, vector3df(0, 0, 0), vector3df(0, 0, 1));
  // The player's camera's range.
  camera->setNearValue(0.001f);
  camera->setFarValue(1000.0f);
  ASSERT_NE(addTwoWalls(smgr, 10.0f, 10.5f), nullptr);
  // Behind the camera: it makes the handler take the long way (shadow maps,
  // light buffer, scene buffer) without lighting anything in view.
  irr::scene::IMeshSceneNode* away = smgr->addCubeSceneNode(1.0f, nullptr, -1, vector3df(0, 0, -30));
  away->setVisible(false);

  struct Way {
    const char* name;
    bool throughTheEffects;
  };
  for (const Way way : {Way{"on the screen", false}, Way{"through the effects", true}}) {
    SCOPED_TRACE(way.name);
    EffectHandler effects(device, irr::core::dimension2du(kWidth, kHeight));
    ASSERT_TRUE(effects.isSupported());
    effects.addShadowLight(SShadowLight(512, vector3df(2, 0, 0), vector3df(0, 0, 10), irr::video::SColorf(1, 1, 1, 1),
                                        1.0f, 30.0f, 1.2f));
    effects.addShadowEntry(away, 0, EffectHandler::ReceiveOnly);
    driver->beginScene(true, true, irr::video::SColor(0xff000000));
    if (way.throughTheEffects) {
      effects.update();
    } else {
      smgr->drawAll();
    }
    const std::vector<irr::u32> pixels = testsupport::framePixels(driver);
    driver->endScene();
    ASSERT_EQ(pixels.size(), std::size_t(kWidth) * kHeight);
    std::size_t nearWall = 0, farWall = 0;
    for (const irr::u32 pixel : pixels) {
      nearWall += testsupport::largestChannelDifference(pixel, kNear) <= 2;
      farWall += testsupport::largestChannelDifference(pixel, kFar) <= 2;
    }
    EXPECT_EQ(nearWall, pixels.size()) << farWall << " pixels of the far wall show through the near one";
  }
  device->drop();
}

}  // namespace
