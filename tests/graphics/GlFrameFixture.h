#pragma once
// A started Graphics with the OpenGL driver in a kWidth x kHeight window,
// in the run folder (the game's programs and textures are read by the names
// the game uses); testsupport::framePixels reads the frame being drawn. Run
// under xvfb-run.
#include <gtest/gtest.h>

#include <vector>

#include "GraphicsFixture.h"
#include "tests/support/FramePixels.h"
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

  static constexpr irr::u32 kWidth = 480, kHeight = 360;
};

}  // namespace tarvok_test
