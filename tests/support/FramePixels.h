#pragma once
// The pixels of the frame being drawn, read from the OpenGL back buffer:
// top row first, one 32-bit colour each; empty when it could not be read
// (another driver). Render thread, before endScene. Header-only: the gl
// tests and the frame benchmark compare frames with it, and the benchmark
// links no test library.
#include <algorithm>
#include <cstddef>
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

// How two frames differ: the pixels whose largest channel difference
// exceeds `tolerance`, and the largest difference of any pixel. Pixels past
// the end of the shorter frame are not compared.
struct FrameDifference {
  std::size_t differing = 0;
  int largest = 0;
};
inline FrameDifference frameDifference(const std::vector<irr::u32>& a, const std::vector<irr::u32>& b,
                                       int tolerance) {
  FrameDifference difference;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    const int channel = largestChannelDifference(a[i], b[i]);
    difference.largest = std::max(difference.largest, channel);
    if (channel > tolerance) ++difference.differing;
  }
  return difference;
}

}  // namespace testsupport
