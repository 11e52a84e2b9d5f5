/*
 * Copies the back buffer through three GL functions looked up at run time, then builds an engine
 * image from it with the rows flipped and alpha filled in. All checks that can fail early come
 * before any GL call.
 */
#include "framework/rendering/BackBufferCapture.h"

#include <cstring>
#include <vector>

#include "framework/rendering/GlEntryPoint.h"

namespace framework::irrlicht {
namespace {

// The few GL entry points needed.
using ReadBufferFn = void (*)(unsigned mode);
using PixelStoreiFn = void (*)(unsigned name, int value);
using ReadPixelsFn = void (*)(int x, int y, int width, int height, unsigned format, unsigned type, void* data);

constexpr unsigned kGlBack = 0x0405;
constexpr unsigned kGlPackAlignment = 0x0D05;
constexpr unsigned kGlBgra = 0x80E1;
constexpr unsigned kGlUnsignedByte = 0x1401;

}  // namespace

irr::video::IImage* captureBackBuffer(irr::video::IVideoDriver* driver) {
  if (!driver || driver->getDriverType() != irr::video::EDT_OPENGL) return nullptr;
  // Looked up once, on the first call that gets past the driver check; the results, null included,
  // last for the process.
  static const auto readBuffer = lookUpGlEntryPoint<ReadBufferFn>("glReadBuffer");
  static const auto pixelStore = lookUpGlEntryPoint<PixelStoreiFn>("glPixelStorei");
  static const auto readPixels = lookUpGlEntryPoint<ReadPixelsFn>("glReadPixels");
  if (!readBuffer || !pixelStore || !readPixels) return nullptr;

  const irr::core::dimension2du size = driver->getScreenSize();
  if (size.Width == 0 || size.Height == 0) return nullptr;
  std::vector<irr::u32> rows(static_cast<std::size_t>(size.Width) * size.Height);
  readBuffer(kGlBack);
  // Rows must come without padding, because the copy below steps by exactly rowWords.
  pixelStore(kGlPackAlignment, 1);
  readPixels(0, 0, static_cast<int>(size.Width), static_cast<int>(size.Height), kGlBgra, kGlUnsignedByte,
             rows.data());

  irr::video::IImage* image = driver->createImage(irr::video::ECF_A8R8G8B8, size);
  if (!image) return nullptr;
  auto* out = static_cast<irr::u32*>(image->lock());
  const std::size_t rowWords = size.Width;
  // GL rows run bottom to top; images run top to bottom. The frame has no
  // alpha of its own: every pixel is opaque.
  for (irr::u32 y = 0; y < size.Height; ++y) {
    // At height 600, image row 0 takes GL row 599 and row 599 takes GL row 0.
    const irr::u32* src = rows.data() + (size.Height - 1 - y) * rowWords;
    irr::u32* dst = out + y * rowWords;
    // 0x00336699 becomes 0xFF336699.
    for (std::size_t x = 0; x < rowWords; ++x) dst[x] = src[x] | 0xFF000000u;
  }
  image->unlock();
  return image;
}

}  // namespace framework::irrlicht
