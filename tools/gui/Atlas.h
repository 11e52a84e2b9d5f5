#pragma once
// The "GlossySerpentFHD" skin's pictures: white, alpha-shaped pieces that the
// looks tint with the skin's theme colours, packed into one atlas, plus the
// mouse cursors in an imageset of their own.

#include <string>

namespace tools::gui {

// Writes cegui/imagesets/GlossySerpentFHD.png + .imageset and
// GlossySerpentFHDCursors.png + .imageset.
void writeSkinImagesets();

}  // namespace tools::gui
