#pragma once
// Textures the game paints itself for materials that name no texture file.
// Every generator runs on the render thread (the scene factory's cache calls
// it there) and returns a new A8R8G8B8 texture named "texture", or null when
// the driver made the texture in another colour format. The driver keeps the
// texture in its own list; nobody here takes a reference.
#include <cstdint>
#include <memory>

#include "framework/rendering/CellularNoise.h"
#include "framework/rendering/IrrlichtInclude.h"

namespace framework {
class Processing;
}

namespace framework::irrlicht {

class MaterialFactory_Impl {
 public:
  MaterialFactory_Impl(irr::IrrlichtDevice* device, const std::shared_ptr<framework::Processing>& processing);
  virtual ~MaterialFactory_Impl() = default;

  irr::video::ITexture* createSolidTexture(const std::uint32_t& colour);
  irr::video::ITexture* createBlackTexture();
  irr::video::ITexture* createCyanTexture();
  irr::video::ITexture* createSpeckleTexture();
  irr::video::ITexture* createPaleTurbulenceTexture();
  irr::video::ITexture* createGreenBandTexture();
  irr::video::ITexture* createGreenYellowBandTexture();
  irr::video::ITexture* createWoodTexture();
  irr::video::ITexture* createStripeTexture();
  irr::video::ITexture* createNoiseTexture();
  irr::video::ITexture* createDefaultTexture();

  // The noise helpers of the recipes, open for tests. Random draws come from
  // the calling thread's generator (0..32767).
  static double smoothNoise(double x, double y);
  static double turbulence(double x, double y, double size);
  static double bandValue(int x, int y);
  // Packs a channel that may run past 255 into its byte: clamped, so it never
  // spills into the next channel.
  static std::uint32_t argb(int a, int r, int g, int b);

  const CellularNoise& cellular() const { return m_Cellular; }

 private:
  irr::video::IVideoDriver* m_Driver;
  irr::IrrlichtDevice* m_Device;
  std::shared_ptr<framework::Processing> m_Processing;
  CellularNoise m_Cellular;
};

// The thin public face the scene factory holds.
class MaterialFactory {
 public:
  MaterialFactory(irr::IrrlichtDevice* device, const std::shared_ptr<framework::Processing>& processing);
  virtual ~MaterialFactory() = default;

  irr::video::ITexture* createSolidTexture(const std::uint32_t& colour) { return m_Impl->createSolidTexture(colour); }
  irr::video::ITexture* createBlackTexture() { return m_Impl->createBlackTexture(); }
  irr::video::ITexture* createCyanTexture() { return m_Impl->createCyanTexture(); }
  irr::video::ITexture* createSpeckleTexture() { return m_Impl->createSpeckleTexture(); }
  irr::video::ITexture* createPaleTurbulenceTexture() { return m_Impl->createPaleTurbulenceTexture(); }
  irr::video::ITexture* createGreenBandTexture() { return m_Impl->createGreenBandTexture(); }
  irr::video::ITexture* createGreenYellowBandTexture() { return m_Impl->createGreenYellowBandTexture(); }
  irr::video::ITexture* createWoodTexture() { return m_Impl->createWoodTexture(); }
  irr::video::ITexture* createStripeTexture() { return m_Impl->createStripeTexture(); }
  irr::video::ITexture* createNoiseTexture() { return m_Impl->createNoiseTexture(); }
  irr::video::ITexture* createDefaultTexture() { return m_Impl->createDefaultTexture(); }

  const std::shared_ptr<MaterialFactory_Impl>& getImpl() const { return m_Impl; }

 private:
  std::shared_ptr<MaterialFactory_Impl> m_Impl;
};

}  // namespace framework::irrlicht
