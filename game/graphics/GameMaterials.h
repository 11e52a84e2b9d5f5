#pragma once
// The process-wide materials the graphics set-up creates once, on the render
// thread, in this order: the material table (terrain and object looks), the
// generated-colour set, then the sprite sheets and explosion looks. The
// handles themselves are declared with the asset names (game/app/AssetNames.h).
namespace grelk {

// The 49 materials of the table.
void createMaterialTable();
// Eight materials that show generated colours (black, red, ghost, ...).
void createMoreGameMaterials();
// Four sprite-sheet materials and six explosion looks.
void createGameMaterials();

}  // namespace grelk
