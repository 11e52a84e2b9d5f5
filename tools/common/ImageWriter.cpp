/*
 * Turns a float picture into an 8-bit engine image and hands that to the engine's file writer. The
 * null device is created on first use and shared by later calls, while the engine image lives for
 * one call only.
 */
#include "tools/common/ImageWriter.h"

#include <irrlicht.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "tools/common/Files.h"

namespace tools {

namespace {

struct DeviceDropper {
  void operator()(irr::IrrlichtDevice* d) const { d->drop(); }
};

irr::IrrlichtDevice* nullDevice() {
  static std::unique_ptr<irr::IrrlichtDevice, DeviceDropper> device;
  static std::once_flag once;
  // If the lambda throws, the flag stays unset, so the next call tries to create the device again.
  std::call_once(once, [] {
    irr::SIrrlichtCreationParameters p;
    p.DriverType = irr::video::EDT_NULL;
    p.LoggingLevel = irr::ELL_ERROR;
    device.reset(irr::createDeviceEx(p));
    if (!device) throw std::runtime_error("cannot create the null rendering device");
  });
  return device.get();
}

// Clamping comes first because blended colours may leave [0, 1]; 0.5 becomes 127.5 and rounds to
// 128.
irr::u32 toByte(float v) { return static_cast<irr::u32>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

void writeImage(const Image& image, const std::string& relative, int jpegQuality) {
  irr::video::IVideoDriver* driver = nullDevice()->getVideoDriver();
  irr::video::IImage* out = driver->createImage(
      irr::video::ECF_A8R8G8B8,
      irr::core::dimension2du(static_cast<irr::u32>(image.width()),
                              static_cast<irr::u32>(image.height())));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgba& c = image.at(x, y);
      out->setPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y),
                    irr::video::SColor(toByte(c.a), toByte(c.r), toByte(c.g), toByte(c.b)));
    }
  const std::string path = outputPath(relative);
  const bool ok = driver->writeImageToFile(out, path.c_str(), static_cast<irr::u32>(jpegQuality));
  // Dropped before the check, so the image is released on failure too.
  out->drop();
  if (!ok) throw std::runtime_error("cannot write image " + path);
}

}  // namespace tools
