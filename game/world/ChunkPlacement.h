#pragma once
// Puts a made entity (a mission's log, palm, grelk ...) into the running
// world in step with the chunk under it: the decision is a job of the chunk
// helper, so it is ordered with the chunks' loads and drops, and while that
// chunk is loaded the entity joins the world by a task of its own on
// "ProcessingWorker", queued before the question any later drop asks about
// the entities standing in the chunk; the drop then saves it with the chunk.
// (Added the usual way, the entity waited for the next frame, and a drop
// whose question came first saved the chunk without it and left it standing
// where no chunk was loaded, where no save finds it.) A chunk that is not
// loaded when the job runs gets nothing: the entity joins the world as
// before.
//
// Threads: any caller; the decision runs on "GridChunkHelper", the
// insertion on "ProcessingWorker". Helper and processing are held weakly.
#include <memory>

namespace framework {
class Entity;
class Processing;
}  // namespace framework

namespace grelk {

class Grid;

// False when the chunk helper takes no more work (the world is ending):
// then nothing was done with the entity.
bool placeEntityInChunk(const std::shared_ptr<Grid>& grid, const std::shared_ptr<framework::Processing>& processing,
                        const std::shared_ptr<framework::Entity>& entity);

}  // namespace grelk
