#include "framework/rendering/TargetClear.h"

#include "framework/rendering/GlEntryPoint.h"

namespace framework::irrlicht {
namespace {

using ClearFn = void (*)(unsigned mask);
constexpr unsigned kGlStencilBufferBit = 0x00000400;

}  // namespace

void clearStencil(irr::video::IVideoDriver* driver) {
  if (!driver || driver->getDriverType() != irr::video::EDT_OPENGL) return;
  // The engine leaves the stencil write mask and the scissor test at their
  // defaults, so this is a whole-buffer clear that can merge with the
  // depth clear before it.
  static const auto clear = lookUpGlEntryPoint<ClearFn>("glClear");
  if (clear) clear(kGlStencilBufferBit);
}

void setClearedRenderTarget(irr::video::IVideoDriver* driver, irr::video::ITexture* target,
                            irr::video::SColor colour) {
  if (!driver) return;
  driver->setRenderTarget(target, true, true, colour);
  clearStencil(driver);
}

}  // namespace framework::irrlicht
