#pragma once
// Reads the frame that is being drawn, from the back buffer, before it is
// shown. The engine's own screenshot reads the front buffer, which holds
// nothing useful under an off-screen X server. OpenGL driver only: any other
// driver (or a missing GL library) answers null.
#include "framework/rendering/IrrlichtInclude.h"

namespace framework::irrlicht {

// A new A8R8G8B8 image of the driver's screen size, top row first; the
// caller drops it. Call between beginScene and endScene, on the render
// thread, with the screen as the render target.
irr::video::IImage* captureBackBuffer(irr::video::IVideoDriver* driver);

}  // namespace framework::irrlicht
