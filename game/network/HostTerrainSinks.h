#pragma once
// Where a joined game puts the terrain its host sends: a chunk (176) goes
// into the loaded chunk of the same index in this game's grid, which is
// meshed again; a crater (179) is dug into the grid as the host's own was.
//
// The sinks run on the client's read worker ("NetworkWorldClientOnReadWorker")
// and only post to the grid's chunk worker. The grid is asked for each time
// (the composition root knows where it is; it may come after the client or
// be gone at the end of the game); without one the terrain is dropped.
#include <functional>
#include <memory>

#include "game/network/LanClientState.h"

namespace grelk {

class Grid;

using GridFinder = std::function<std::shared_ptr<Grid>()>;

LanClientState::ChunkSink chunksIntoGrid(GridFinder findGrid);
LanClientState::CraterSink cratersIntoGrid(GridFinder findGrid);

}  // namespace grelk
