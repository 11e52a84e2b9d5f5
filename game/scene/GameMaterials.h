#pragma once
// The game's materials, created on the render thread by Graphics in this
// order: the material table (terrain and object looks), the generated-colour
// set, then the sprite sheets and explosion looks. Each call fills its part
// of the handles anew.
#include "game/scene/GameAssetHandles.h"

namespace grelk {

// The 49 materials of the table.
void createMaterialTable(GameMaterials& m);
// Eight materials that show generated colours (black, red, ghost, ...).
void createMoreGameMaterials(GameMaterials& m);
// Four sprite-sheet materials and six explosion looks.
void createGameMaterials(GameMaterials& m);

}  // namespace grelk
