// The whole Graphics frame under OpenGL: a lit, textured shader-material
// mesh casting a shadow on the ground, a glowing sphere, and a screenshot of
// the frame written by the screenshot worker.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <thread>

#include "GraphicsFixture.h"
#include "LogCapture.h"
#include "tests/support/AwaitedFile.h"
#include "framework/NodeComponent.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/families/ComponentFamilies.h"
#include "framework/rendering/BackBufferCapture.h"
#include "framework/rendering/EffectHandler.h"
#include "framework/rendering/IrrNode.h"
#include "framework/rendering/IrrlichtFactory.h"
#include "framework/rendering/Material.h"
#include "game/scene/NodeFactory.h"
#include "tests/support/RunFolder.h"

namespace {

using tarvok_test::GraphicsFixture;
using V = framework::GrelkVector<4, double, 0>;
namespace msg = framework::messages;

// Draws small scenes with the OpenGL driver and judges them by the pixels read back. Before each
// test the fixture starts the graphics in a 640 by 480 window with the game marked as running; the
// tests then create nodes and send messages from their own thread, and touch the camera, driver
// and effects only inside onWorld. The first test runs whole frames and reads the picture from the
// screenshot file, while the other two capture the back buffer during a scene they open and close
// themselves.
class GlGraphics : public GraphicsFixture {
 protected:
  GlGraphics() : GraphicsFixture(irr::video::EDT_OPENGL) {}
  // The effects' shaders are read by the names the game uses.
  const testsupport::InRunFolder inRunFolder;
  void SetUp() override {
    GraphicsFixture::SetUp();
    environment->windowSize = irr::core::dimension2du(640, 480);
    environment->gameRunning = true;
    ASSERT_TRUE(graphics->runInit());
    // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on to use a
    // null device or driver.
    ASSERT_NE(graphics->engineForTests().device, nullptr) << "run the gl tests under xvfb-run";
    ASSERT_TRUE(graphics->runStart());
  }

  // Each call makes a new material, so the properties set here are not shared between the nodes
  // that get one.
  std::shared_ptr<framework::Material> shaderMaterial(std::uint32_t kind, int shaderKind) {
    auto material = std::make_shared<framework::Material>(kind);
    material->getProperties().shaderOn = true;
    material->getProperties().shaderKind = shaderKind;
    material->getProperties().lighting = true;
    return material;
  }
};

// Looks at every second pixel both ways, which for 640 by 480 is 320 * 240 = 76800 samples. Detail
// one pixel wide on an odd row or column can be missed, so the result is a lower bound on the
// colours in the image.
std::set<irr::u32> coloursOf(irr::video::IImage* image) {
  std::set<irr::u32> colours;
  const auto size = image->getDimension();
  for (irr::u32 y = 0; y < size.Height; y += 2)
    for (irr::u32 x = 0; x < size.Width; x += 2) colours.insert(image->getPixel(x, y).color);
  return colours;
}

TEST_F(GlGraphics, LitShadowedGlowingSceneIsDrawnAndItsScreenshotWritten) {
  auto camera = std::dynamic_pointer_cast<framework::irrlicht::IrrCameraNode>(grelk::createCameraNode());
  ASSERT_TRUE(camera);
  auto ground = grelk::createCubeNode(V(0, -0.5, 0, 0), V(12, 0.05, 12, 0), 2.0);
  auto box = grelk::createCubeNode(V(0, 1.5, 0, 0), V(1, 1, 1, 0), 2.0);
  auto orb = grelk::createSphereNodeAndWait(V(-3, 2, -2, 0), 24, nullptr, 1.0);
  ground->setMaterial(shaderMaterial(7, 1), 0);  // wood through the vertical texture shader
  box->setMaterial(shaderMaterial(8, 13), 0);    // stripes and their detail layer
  orb->setMaterial(shaderMaterial(113, 1), 0);   // red
  onWorld([&] {
    irr::scene::ICameraSceneNode* cam = camera->getCamera();
    cam->setPosition(irr::core::vector3df(7, 7, -9));
    cam->setTarget(irr::core::vector3df(0, 0, 0));
  });

  // The box casts on the ground; the orb glows.
  auto shadow = [](const std::shared_ptr<framework::component::NodeComponent>& node, int filter, int mode) {
    auto irrNode = std::dynamic_pointer_cast<framework::irrlicht::IrrNode>(node);
    irrNode->setShadowMode(filter, mode);
    irrNode->sendShadow();
  };
  // Box and ground differ only in their mode, and each registers an entry of its own, hence the
  // two shadow entries expected below against a single glow node.
  shadow(box, 2, 2);
  shadow(ground, 2, 0);
  send(msg::AddGlowMessage(orb));
  onWorld([&] {
    EXPECT_EQ(graphics->engineForTests().effectHandler->getShadowEntryCount(), 2u);
    EXPECT_EQ(graphics->engineForTests().effectHandler->getGlowNodeCount(), 1u);
    EXPECT_TRUE(graphics->engineForTests().effectHandler->isSupported());
  });

  onWorld([&] { graphics->frame(); });
  // Two screenshots of one frame, within the same second most of the time:
  // each is written to a file of its own.
  tarvok_test::AwaitedFile first, second;
  // Each request is followed by a frame of its own before the next request is made. The waits come
  // after both frames, since the file names arrive only through the callbacks.
  EXPECT_TRUE(graphics->takeScreenshot(first.callback()));
  onWorld([&] { graphics->frame(); });
  EXPECT_TRUE(graphics->takeScreenshot(second.callback()));
  onWorld([&] { graphics->frame(); });
  const std::string name = first.wait();
  const std::string secondName = second.wait();
  ASSERT_FALSE(name.empty()) << "the screenshot was written";
  ASSERT_FALSE(secondName.empty()) << "the second screenshot was written";
  EXPECT_NE(name, secondName);
  EXPECT_EQ(name.rfind("screenshots/screenshot_", 0), 0u) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".png");
  EXPECT_GT(std::filesystem::file_size(name), 1000u);

  irr::video::IImage* image = nullptr;
  // The image is read straight after this call, so the test relies on onWorld returning only once
  // the lambda has run. The driver hands over a reference, which the drop below releases.
  onWorld([&] { image = graphics->engineForTests().driver->createImageFromFile(name.c_str()); });
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getDimension(), graphics->engineForTests().driver->getScreenSize());
  const std::set<irr::u32> colours = coloursOf(image);
  EXPECT_GT(colours.size(), 50u) << "a lit, textured scene has many colours";
  // The crosshair sits white in the middle of the frame.
  const auto size = image->getDimension();
  EXPECT_EQ(image->getPixel(size.Width / 2, size.Height / 2).color, 0xffffffffu);
  image->drop();
  // Only the variable's presence counts: set to anything, even an empty string, it keeps both
  // pictures.
  if (const char* keep = std::getenv("TARVOK_KEEP_SCREENSHOT"); !keep) {
    std::filesystem::remove(name);
    std::filesystem::remove(secondName);
  }
}

// What the screen shows where nothing is drawn, through the effects: the
// frame's clear colour (the light buffer is white without shadow entries).
TEST_F(GlGraphics, EmptySkyShowsTheClearColourThroughTheEffects) {
  auto camera = grelk::createCameraNode();
  ASSERT_TRUE(camera);
  // Colours are packed as alpha, red, green, blue, so 0xff40252c is opaque with red 64, green 37
  // and blue 44. It belongs to the day factor of 0.2 sent in the loop.
  const struct {
    bool noSkybox;
    std::uint32_t expected;
  } cases[] = {{false, 0xff40252cu}, {true, grelk::Graphics::kNoSkyboxClearColour}};
  for (const auto& c : cases) {
    environment->noSkybox = c.noSkybox;
    send(msg::DayfactorMessage(0.2));
    onWorld([&] { EXPECT_TRUE(graphics->areEffectsOn() && graphics->engineForTests().effectHandler->isSupported()); });
    irr::video::IImage* image = nullptr;
    onWorld([&] {
      graphics->frame();  // the colour reaches the effects before the frame is drawn
      // Cleared to black on purpose apart from the expected sky: the 0xff40252c of the first case
      // can then only come from the effects' own output.
      graphics->engineForTests().driver->beginScene(true, true, irr::video::SColor(0xff000000));
      graphics->engineForTests().effectHandler->update();
      // The capture has to come before endScene, which presents the frame; after the swap the back
      // buffer's contents are no longer defined.
      image = framework::irrlicht::captureBackBuffer(graphics->engineForTests().driver);
      graphics->engineForTests().driver->endScene();
    });
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPixel(3, 3).color, c.expected) << "without the sky dome: " << c.noSkybox;
    image->drop();
  }
}

// Measures the same view twice with the glow message as the only change between, so a rise in
// brightness comes from the glow.
TEST_F(GlGraphics, GlowAndShadowChangeTheFrame) {
  auto camera = std::dynamic_pointer_cast<framework::irrlicht::IrrCameraNode>(grelk::createCameraNode());
  auto orb = grelk::createSphereNodeAndWait(V(0, 0, 0, 0), 24, nullptr, 1.5);
  orb->setMaterial(shaderMaterial(114, 1), 0);
  onWorld([&] {
    // Looking straight along z at the origin puts the sphere in the middle of the screen, where
    // haloBrightness centres the disc it leaves out.
    camera->getCamera()->setPosition(irr::core::vector3df(0, 0, -8));
    camera->getCamera()->setTarget(irr::core::vector3df(0, 0, 0));
  });
  // Brightness of the frame outside the sphere's disc: the glow's halo.
  auto haloBrightness = [&] {
    double sum = 0;
    onWorld([&] {
      graphics->engineForTests().driver->beginScene(true, true, irr::video::SColor(0xff000000));
      graphics->engineForTests().effectHandler->update();
      irr::video::IImage* image = framework::irrlicht::captureBackBuffer(graphics->engineForTests().driver);
      graphics->engineForTests().driver->endScene();
      // A failure here leaves only the inner lambda; the sum stays 0 and the test carries on with
      // that.
      ASSERT_NE(image, nullptr);
      const auto size = image->getDimension();
      const double cx = size.Width / 2.0, cy = size.Height / 2.0;
      for (irr::u32 y = 0; y < size.Height; ++y) {
        for (irr::u32 x = 0; x < size.Width; ++x) {
          const double r = std::hypot(x - cx, y - cy);
          // At a height of 480 this skips everything within 76.8 pixels of the centre.
          if (r < size.Height * 0.16) continue;  // the sphere itself
          const irr::video::SColor c = image->getPixel(x, y);
          sum += c.getRed() + c.getGreen() + c.getBlue();
        }
      }
      image->drop();
    });
    return sum;
  };
  const double plain = haloBrightness();
  send(msg::AddGlowMessage(orb));
  // Lets the world handle the glow message before the second measurement.
  onWorld();
  const double glowing = haloBrightness();
  // Some 288,000 pixels are summed at 640 by 480, so a margin of 1000 is a mean rise of under
  // 0.004 per pixel: enough to rule out equality, yet met by a faint halo.
  EXPECT_GT(glowing, plain + 1000.0) << "the glow pass adds light around the node";
}

}  // namespace
