#pragma once
// Which texture layers of a terrain material are the same layer (the same
// texture, sampled the same way), by the names the terrain programs test
// (shaders/shader_terrain*.frag): BASE_IS_TOP (layer 0 is layer 1),
// TOP_IS_SIDE (layer 1 is layer 2), LEVEL_IS_SIDE (layer 3 is layer 2).
// Those programs read such layers at the same place, so a program built
// with the names reads those texels once instead of once per layer and
// gives the very same pixels. Texture reads are most of a terrain pixel's
// cost with Mesa's software renderer, which runs both sides of a branch: a
// read can only be saved by a program without it.
#include <string>
#include <vector>

#include "framework/rendering/IrrlichtInclude.h"

namespace framework::irrlicht {

// In that fixed order; empty when no layers are shared. A layer without a
// texture is shared with none.
std::vector<std::string> sharedTextureLayers(const irr::video::SMaterial& material);

}  // namespace framework::irrlicht
