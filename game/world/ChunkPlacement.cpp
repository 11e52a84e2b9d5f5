#include "game/world/ChunkPlacement.h"

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/math/ChunkCoordinates.h"
#include "framework/platform/Logging.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "game/world/GridChunkMarchingCubes.h"

namespace grelk {

namespace {

using EntityPtr = std::shared_ptr<framework::Entity>;

// On "ProcessingWorker", as a task of its own (holding no list): the entity
// is in the list when the task ends, so an unload question queued after it
// finds the entity.
void joinNow(const std::shared_ptr<framework::Processing>& processing, const EntityPtr& entity) {
  const std::shared_ptr<framework::Worker> worker = processing->getWorker();
  std::weak_ptr<framework::Processing> weak = processing;
  const bool posted = worker && worker->post([weak, entity] {
    if (const auto alive = weak.lock()) alive->addEntityWithCallback(entity, framework::Processing::AddedCallback(), true);
  });
  if (!posted) processing->addEntity(entity);
}

}  // namespace

bool placeEntityInChunk(const std::shared_ptr<Grid>& grid, const std::shared_ptr<framework::Processing>& processing,
                        const EntityPtr& entity) {
  if (!grid || !processing || !entity) return false;
  const std::shared_ptr<GridChunkHelper> helper = grid->getChunkHelper();
  const std::shared_ptr<framework::Worker> worker = helper ? helper->getWorker() : nullptr;
  if (!worker) return false;
  std::weak_ptr<framework::Processing> weakProcessing = processing;
  std::weak_ptr<GridChunkHelper> weakHelper = helper;
  return worker->post([weakProcessing, weakHelper, entity] {
    const std::shared_ptr<framework::Processing> processing = weakProcessing.lock();
    const std::shared_ptr<GridChunkHelper> helper = weakHelper.lock();
    if (!processing || !helper) return;
    const ChunkIndex index = framework::math::worldToChunkIndex(entity->getPosition());
    // Loaded: in before any later drop asks. Not loaded (dropped before the
    // entity was made): it joins the world as before, standing where no
    // chunk is until that chunk comes back.
    if (!helper->findChunk(index)) {
      GRELK_DEBUG("Entity of scene type " << entity->getSceneType() << " placed in chunk " << index
                                          << ", which is not loaded");
    }
    joinNow(processing, entity);
  });
}

}  // namespace grelk
