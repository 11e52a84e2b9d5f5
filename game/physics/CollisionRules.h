#pragma once
// Which scene types take damage from touching each other, and which ones a
// player's view ray may select. Pure functions over the scene-type numbers
// (SceneType.h); safe from any thread.
#include "game/entities/SceneType.h"

namespace grelk {


// True when b is listed in a's row of the collision table. The table is not
// symmetric: canCollide(1, 102) is true, canCollide(102, 1) as well, but
// canCollide(3, 4) is false while canCollide(4, 3) is true.
bool canCollide(const int& a, const int& b);

// canCollide(a, b), else canCollide(b, a).
bool canCollideEitherWay(const int& a, const int& b);

// The kinds a player may select with the view ray (terrain, buildings,
// blocks, some weapons).
bool isSolidSceneType(const int& t);

// The kinds whose ray hits are not echoed to the requester's own handlers.
bool isSilentRaycastSceneType(const int& t);

}  // namespace grelk
