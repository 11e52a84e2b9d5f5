#pragma once
// The answer to "do positions a and b lie on the same island" (85): the
// grid lists the islands of the loaded chunks at a and at b (86), and the two
// are the same island when both entries are islands with one island number.
// A missing entry (an unloaded chunk, a chunk of no island) answers false.
#include "framework/messages/catalogue/IslandMessages.h"

namespace grelk {

bool isSameIsland(const IslandEntityList& islands);

// Calls the request's reply with isSameIsland(islands), on the reply's own
// worker when it names one.
void compareIslands(const IsOnSameIslandMessage& request, const IslandEntityList& islands);

}  // namespace grelk
