#pragma once
// A small OpenGL window for the tests that need real pixels (run under Xvfb).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/rendering/IrrlichtInclude.h"

namespace tarvok_test {

class GlTestDevice {
 public:
  explicit GlTestDevice(irr::u32 width = 320, irr::u32 height = 240) {
    irr::SIrrlichtCreationParameters p;
    p.DriverType = irr::video::EDT_OPENGL;
    p.WindowSize = irr::core::dimension2du(width, height);
    p.Bits = 32;
    p.Stencilbuffer = true;
    p.LoggingLevel = irr::ELL_ERROR;
    // The X server now and then refuses a connection right after the last
    // window closed; a short pause and a second try get through.
    for (int attempt = 0; attempt < 20 && !m_Device; ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      m_Device = irr::createDeviceEx(p);
    }
  }
  ~GlTestDevice() {
    if (m_Device) m_Device->drop();
  }
  GlTestDevice(const GlTestDevice&) = delete;
  GlTestDevice& operator=(const GlTestDevice&) = delete;

  irr::IrrlichtDevice* device() const { return m_Device; }
  irr::video::IVideoDriver* driver() const { return m_Device->getVideoDriver(); }
  irr::scene::ISceneManager* scene() const { return m_Device->getSceneManager(); }

 private:
  irr::IrrlichtDevice* m_Device = nullptr;
};

// Reads pixel (x, y) of an A8R8G8B8 texture.
inline irr::u32 texel(irr::video::ITexture* texture, irr::u32 x, irr::u32 y) {
  const irr::u32 width = texture->getSize().Width;
  auto* pixels = static_cast<irr::u32*>(texture->lock(irr::video::ETLM_READ_ONLY, 0));
  const irr::u32 value = pixels[y * width + x];
  texture->unlock();
  return value;
}

}  // namespace tarvok_test

#define REQUIRE_GL_DEVICE(gl) \
  ASSERT_NE((gl).device(), nullptr) << "no OpenGL device: run the gl tests under xvfb-run"
