#pragma once
// Hands the real player's aim point and view direction to the items layer
// (game/items/PlayerAimPoint.h), where tools are placed and thrown, what it
// aims at to the saplings it plants (game/items/plants/PlantingAim.h), and
// its two terrain edits to the drill (game/weapons/tools/PlayerTerrainEdits.h).
// An entity that is not a grelk::Player gets the items layer's own
// fallbacks and no edit.
namespace grelk {

void connectPlayerAimSources();
// Puts the items layer back on its fallbacks.
void disconnectPlayerAimSources();

}  // namespace grelk
