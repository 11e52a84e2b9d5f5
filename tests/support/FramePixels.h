#pragma once
// The pixels of the frame being drawn, read from the OpenGL back buffer:
// top row first, one 32-bit colour each; empty when it could not be read
// (another driver). Render thread, before endScene. Header-only: the gl
// tests and the frame benchmark compare frames with it, and the benchmark
// links no test library.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "framework/rendering/BackBufferCapture.h"

namespace testsupport {

inline std::vector<irr::u32> framePixels(irr::video::IVideoDriver* driver) {
  std::vector<irr::u32> pixels;
  irr::video::IImage* image = framework::irrlicht::captureBackBuffer(driver);
  if (!image) return pixels;
  const irr::core::dimension2du size = image->getDimension();
  pixels.reserve(std::size_t(size.Width) * size.Height);
  for (irr::u32 y = 0; y < size.Height; ++y)
    for (irr::u32 x = 0; x < size.Width; ++x) pixels.push_back(image->getPixel(x, y).color);
  image->drop();
  return pixels;
}

// The largest difference between two pixels in one of red, green and blue.
inline int largestChannelDifference(irr::u32 a, irr::u32 b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
  }
  return most;
}

}  // namespace testsupport
