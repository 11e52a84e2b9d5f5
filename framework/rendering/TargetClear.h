#pragma once
// Clears of a whole frame buffer that fill its depth and stencil together.
//
// The window's depth buffer shares its words with an 8-bit stencil buffer,
// and Irrlicht 1.8 clears only the depth. Mesa's software renderer must then
// keep every pixel's stencil bits: it reads and rewrites the whole buffer
// a word at a time (in a profile of the world's frame 8 % of all samples,
// against 2 % for the plain fill of the colour buffer). Clears issued
// before the first draw into a frame buffer are merged by that renderer, so
// a stencil clear right after the engine's depth clear turns the two into
// one plain fill. Nothing in the game reads the stencil, and its value after a clear
// is the same everywhere, so the picture does not change.
//
// Render thread, OpenGL driver; with any other driver only the engine's own
// clear is done.
#include "framework/rendering/IrrlichtInclude.h"

namespace framework::irrlicht {

// Call right after beginScene(.., true, ..) or a setRenderTarget that
// cleared the depth, before anything is drawn into that frame buffer.
void clearStencil(irr::video::IVideoDriver* driver);

// setRenderTarget with its colour, depth and stencil cleared.
void setClearedRenderTarget(irr::video::IVideoDriver* driver, irr::video::ITexture* target,
                            irr::video::SColor colour);

}  // namespace framework::irrlicht
