/*
 * Paints textures pixel by pixel from small recipes: flat colours, random speckle and turbulence,
 * sine bands, wood rings, diagonal stripes and mirrored cellular noise. Each recipe passes its
 * size and a paint function to makeTexture, which creates and locks the driver's texture, runs the
 * function at once and unlocks. The random recipes build on smoothNoise, either directly or
 * through turbulence and bandValue, and share one stream of draws. Loop order and the number of
 * draws per pixel are therefore part of the picture.
 */
#include "framework/rendering/MaterialFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/platform/Random.h"

namespace framework::irrlicht {
namespace {

// The single-precision value of pi, as the recipes use it.
constexpr double kPi = 3.1415927410125732;

double draw() { return static_cast<double>(framework::platform::random() % 32768); }

int trunc(double v) { return static_cast<int>(v); }

// Makes the texture, checks its format and hands every pixel (x, y) to paint
// in the order the caller's loop visits them; the caller decides the order
// because the random draws follow it.
irr::video::ITexture* makeTexture(irr::video::IVideoDriver* driver, irr::u32 w, irr::u32 h,
                                  const std::function<void(irr::u32* pixels)>& paint) {
  if (!driver) return nullptr;
  irr::video::ITexture* texture =
      driver->addTexture(irr::core::dimension2du(w, h), "texture", irr::video::ECF_A8R8G8B8);
  if (!texture) return nullptr;
  // The recipes write 32-bit ARGB words, so a texture in another format is never locked. The
  // pointer holds only until unlock, so paint must not keep it.
  auto* pixels = texture->getColorFormat() == irr::video::ECF_A8R8G8B8
                     ? static_cast<irr::u32*>(texture->lock(irr::video::ETLM_READ_WRITE, 0))
                     : nullptr;
  if (!pixels) {
    // Unpainted, it is of no use: the driver lets go of it.
    driver->removeTexture(texture);
    return nullptr;
  }
  paint(pixels);
  texture->unlock();
  return texture;
}

}  // namespace

// A null device leaves the driver null, and makeTexture then answers null for every recipe.
MaterialFactory_Impl::MaterialFactory_Impl(irr::IrrlichtDevice* device,
                                           const std::shared_ptr<framework::Processing>& processing)
    : m_Driver(device ? device->getVideoDriver() : nullptr),
      m_Device(device),
      m_Processing(processing),
      m_Cellular(1000) {
  m_Cellular.setSeed(1021);
}

std::uint32_t MaterialFactory_Impl::argb(int a, int r, int g, int b) {
  auto byte = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Blends four fresh draws with weights that sum to 1, giving 0 up to just below 1 for non-negative
// input. Nothing is tied to the position, so the same x, y gives a new value each call. At whole
// coordinates only r4 has weight, yet all four are drawn.
double MaterialFactory_Impl::smoothNoise(double x, double y) {
  const double fx = x - std::trunc(x);
  const double fy = y - std::trunc(y);
  const double r1 = draw(), r2 = draw(), r3 = draw(), r4 = draw();
  return (r1 * fx * fy + r2 * fx * (1 - fy) + r3 * (1 - fx) * fy + r4 * (1 - fx) * (1 - fy)) / 32768.0;
}

// Sums octaves of halving size and weight, down to 1. Size 32 runs six (32, 16, 8, 4, 2, 1) whose
// weights total 63, so the result stays below 128 * 63 / 32 = 252; size 1 runs one and stays below
// 128.
double MaterialFactory_Impl::turbulence(double x, double y, double size) {
  double value = 0.0;
  double s = size;
  do {
    value += smoothNoise(x * (1.0 / s), y * (1.0 / s)) * s;
    s *= 0.5;
  } while (s >= 1.0);
  return 128.0 * value / size;
}

// The noise moves the phase by up to one full period of |sin|, and y adds 3/64 of a period per
// row. The result lies in 0..230, the range the callers' thresholds divide.
double MaterialFactory_Impl::bandValue(int x, int y) {
  return std::fabs(std::sin((turbulence(x, y, 1.0) * 2.0 / 256.0 + y * 48.0 / 1024.0) * kPi)) * 230.0;
}

irr::video::ITexture* MaterialFactory_Impl::createSolidTexture(const std::uint32_t& colour) {
  const std::uint32_t c = colour;
  return makeTexture(m_Driver, 1, 1, [c](irr::u32* p) { p[0] = c; });
}

irr::video::ITexture* MaterialFactory_Impl::createBlackTexture() { return createSolidTexture(0xFF000000u); }

irr::video::ITexture* MaterialFactory_Impl::createCyanTexture() { return createSolidTexture(0xF068DBD7u); }

irr::video::ITexture* MaterialFactory_Impl::createSpeckleTexture() {
  return makeTexture(m_Driver, 128, 128, [](irr::u32* p) {
    for (int x = 0; x < 128; ++x) {
      for (int y = 0; y < 128; ++y) {
        // t falls in 128..255 and the second call draws anew. With 0.5 from both, t is 192 and d
        // is 319, held at 255.
        const int t = trunc((smoothNoise(x, y) + 1) * 128);
        const int d = trunc(smoothNoise(x, y) * 255 + t);
        const int g = d <= 255 ? d : 255;
        p[y * 128 + x] = argb(255, g, g, g);
      }
    }
  });
}

irr::video::ITexture* MaterialFactory_Impl::createPaleTurbulenceTexture() {
  return makeTexture(m_Driver, 64, 64, [](irr::u32* p) {
    for (int x = 0; x < 64; ++x) {
      for (int y = 0; y < 64; ++y) {
        const double t = turbulence(x, y, 32.0) / 256.0;
        double m = std::fabs(std::sin(t * kPi)) * 230.0;
        // This extra draw happens only above 25, so it shifts the stream for later pixels. m
        // becomes 27..34, giving red and green 247..254 and blue 255.
        if (m > 25) m = (framework::platform::random() % 8) + 27;
        const int rg = trunc(m + 220);
        const int b = trunc(std::min(m, 23.0) + 232);
        p[y * 64 + x] = argb(255, rg, rg, b);
      }
    }
  });
}

irr::video::ITexture* MaterialFactory_Impl::createGreenBandTexture() {
  return makeTexture(m_Driver, 64, 64, [](irr::u32* p) {
    for (int x = 0; x < 64; ++x) {
      for (int y = 0; y < 64; ++y) {
        const double m = bandValue(x, y);
        std::uint32_t c = 0xFF1B9100u;
        if (m < 110) c = 0xFF2DED00u;
        else if (m < 160) c = 0xFF28D600u;
        else if (m < 180) c = 0xFF9BD600u;
        p[y * 64 + x] = c;
      }
    }
  });
}

irr::video::ITexture* MaterialFactory_Impl::createGreenYellowBandTexture() {
  return makeTexture(m_Driver, 32, 32, [](irr::u32* p) {
    for (int x = 0; x < 32; ++x) {
      for (int y = 0; y < 32; ++y) {
        const double m = bandValue(x, y);
        std::uint32_t c;
        if (m < 110) c = 0xFF2DED00u;
        else if (m < 160) c = 0xFF28D600u;
        else c = argb(255, trunc(m + 40), trunc(m), 0);  // red held at 255, alpha stays opaque
        p[y * 32 + x] = c;
      }
    }
  });
}

irr::video::ITexture* MaterialFactory_Impl::createDefaultTexture() {
  return makeTexture(m_Driver, 1024, 1024, [](irr::u32* p) {
    for (int x = 0; x < 1024; ++x) {
      for (int y = 0; y < 1024; ++y) {
        const double m = bandValue(x, y);
        std::uint32_t c;
        if (m >= 101 && m < 160) c = 0xFFEFE7A0u;
        else if (m >= 1) c = 0x008A786Eu;
        else c = 0x00928D89u;
        p[y * 1024 + x] = c;
      }
    }
  });
}

irr::video::ITexture* MaterialFactory_Impl::createWoodTexture() {
  return makeTexture(m_Driver, 1024, 1024, [](irr::u32* p) {
    for (int y = 0; y < 1024; ++y) {
      for (int x = 0; x < 1024; ++x) {
        const double dx = (x - 512) / 1024.0, dy = (y - 512) / 1024.0;
        const double dist = std::sqrt(dx * dx + dy * dy);
        // |sin| repeats every pi, so the factor 24 puts a ring every 1024 / 24, about 43 pixels,
        // from the centre; turbulence displaces it by under 2.4 rings.
        const double v = (turbulence(x, y, 32.0) * 0.1 / 256.0 + dist) * 24 * kPi;
        const double s = std::fabs(std::sin(v)) * 128.0;
        p[y * 1024 + x] = argb(255, trunc(s + 80), trunc(s + 30), 30);
      }
    }
  });
}

irr::video::ITexture* MaterialFactory_Impl::createStripeTexture() {
  return makeTexture(m_Driver, 32, 32, [](irr::u32* p) {
    for (int x = 0; x < 32; ++x) {
      for (int y = 0; y < 32; ++y) {
        // 32 is -1 modulo 33, so k is (y - x) modulo 33 and constant along diagonals. Grey climbs
        // from 211 to 227 at k = 16, then falls from 226 back to 211.
        const int k = (32 * x + y) % 33;
        const int g = k <= 16 ? 211 + k : 243 - k;
        p[y * 32 + x] = argb(255, g, g, g);
      }
    }
  });
}

irr::video::ITexture* MaterialFactory_Impl::createNoiseTexture() {
  const CellularNoise& noise = m_Cellular;
  return makeTexture(m_Driver, 512, 512, [&noise](irr::u32* p) {
    // The maximum grows during the scan, so each pixel is scaled by the largest value so far and
    // the visiting order shapes the result. Starting at 0.01 avoids a division by zero.
    double maximum = 0.01;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        const double d = noise.value(0.05 * x, 0.05 * y);
        if (d > maximum) maximum = d;
        const double k = 235.0 * d / maximum;
        const int r0 = trunc(235 - k), g0 = trunc(245 - k);
        p[y * 512 + x] = argb(255, r0 + 1, g0 - 1, g0);
      }
    }
    // Only the 256 x 256 corner is computed. Mirroring sideways must come first, because the next
    // loop copies whole 512-pixel rows; opposite edges then match, so the texture tiles without a
    // seam.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) p[y * 512 + (511 - x)] = p[y * 512 + x];
    for (int y = 0; y < 256; ++y)
      std::copy(p + y * 512, p + y * 512 + 512, p + (511 - y) * 512);
  });
}

MaterialFactory::MaterialFactory(irr::IrrlichtDevice* device,
                                 const std::shared_ptr<framework::Processing>& processing)
    : m_Impl(std::make_shared<MaterialFactory_Impl>(device, processing)) {}

}  // namespace framework::irrlicht
