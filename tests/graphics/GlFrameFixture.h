#pragma once
// A started Graphics with the OpenGL driver in a kWidth x kHeight window,
// in the run folder (the game's programs and textures are read by the names
// the game uses), and the pixels of the frame being drawn. Run under
// xvfb-run.
#include <gtest/gtest.h>

#include <vector>

#include "GraphicsFixture.h"
#include "framework/rendering/BackBufferCapture.h"
#include "tests/support/RunFolder.h"

namespace tarvok_test {

class GlFrameFixture : public GraphicsFixture {
 protected:
  GlFrameFixture() : GraphicsFixture(irr::video::EDT_OPENGL) {}
  const testsupport::InRunFolder inRunFolder;

  void SetUp() override {
    GraphicsFixture::SetUp();
    environment->windowSize = irr::core::dimension2du(kWidth, kHeight);
    ASSERT_TRUE(graphics->runInit());
    ASSERT_NE(graphics->engineForTests().device, nullptr) << "run the gl tests under xvfb-run";
    ASSERT_TRUE(graphics->runStart());
  }

  // The back buffer's pixels, top row first; empty when it could not be
  // read. Render thread, before endScene.
  static std::vector<irr::u32> framePixels(irr::video::IVideoDriver* driver) {
    std::vector<irr::u32> pixels;
    irr::video::IImage* image = framework::irrlicht::captureBackBuffer(driver);
    if (!image) return pixels;
    const irr::core::dimension2du size = image->getDimension();
    for (irr::u32 y = 0; y < size.Height; ++y)
      for (irr::u32 x = 0; x < size.Width; ++x) pixels.push_back(image->getPixel(x, y).color);
    image->drop();
    return pixels;
  }

  static constexpr irr::u32 kWidth = 480, kHeight = 360;
};

}  // namespace tarvok_test
