#pragma once
// The least size of the game window. Every menu, the head-up display and
// their texts are laid out to fit at this size in both languages; the window
// manager is told not to make the window smaller (X11 size hints).
#include "framework/rendering/IrrlichtInclude.h"

namespace grelk {

constexpr irr::u32 kMinimumWindowWidth = 800;
constexpr irr::u32 kMinimumWindowHeight = 600;

// Sets the least size in the window's X11 size hints, keeping the hints
// that are there. False when the device has no X11 window (null driver) or
// the X library is not in the process.
bool setMinimumWindowSize(irr::IrrlichtDevice* device);

}  // namespace grelk
