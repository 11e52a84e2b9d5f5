#pragma once
// Hands the real player's aim point and view direction to the items layer
// (game/items/PlayerAimPoint.h), where tools are placed and thrown, and
// what it aims at to the saplings it plants (game/items/plants/PlantingAim.h).
// An entity that is not a grelk::Player gets the items layer's own fallbacks.
namespace grelk {

void connectPlayerAimSources();
// Puts the items layer back on its fallbacks.
void disconnectPlayerAimSources();

}  // namespace grelk
