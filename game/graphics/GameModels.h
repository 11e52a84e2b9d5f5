#pragma once
// The model table: every mesh the game shows with the materials of its
// texture layers. Graphics builds it once on the render thread, right after
// the materials, and entities copy the handle they need.
#include "game/graphics/GameAssetHandles.h"

namespace grelk {

// Fills all 53 handles anew from the materials already made (a handle whose
// material set was not created gets empty layers, which keep the mesh's own
// look).
void createModels(const GameMaterials& materials, ModelTable& models);

}  // namespace grelk
