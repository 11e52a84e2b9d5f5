#pragma once
// Writes a picture in the format its file name's extension names (".png"
// keeps alpha; ".jpg" and ".bmp" are opaque), through the rendering engine's
// own image writers on its null driver, so no display is needed.

#include <string>

#include "tools/common/Image.h"

namespace tools {

// relative: a path below the output root. Throws when the engine cannot write it.
void writeImage(const Image& image, const std::string& relative, int jpegQuality = 92);

}  // namespace tools
