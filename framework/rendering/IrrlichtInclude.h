#pragma once
// The rendering engine's headers. Included through the library's own folder
// so that code in any target finds them; /usr/include is a system directory,
// so the engine's warnings are not ours.
#include <irrlicht/irrlicht.h>
