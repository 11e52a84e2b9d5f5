/*
 * Searches the terrain near an entity for a free square and forwards surface look-ups. A request
 * becomes a job on the loader's worker; the job walks the candidate offsets, tests each one and
 * replies with the first hit. The loader is shared state behind a mutex and is copied out for each
 * use, while the grid comes from the game state. Until setWorld has handed in a loader, requests
 * are answered with the zero vector.
 */
#include "game/items/placing/SpawnFactory.h"

#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/Worker.h"
#include "framework/platform/Logging.h"
#include "game/items/placing/SpawnCandidates.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"

namespace grelk {

namespace spawnfactory {
std::shared_ptr<Grid> currentGrid() { return Gamestate::exists() ? Gamestate::get().getGrid() : nullptr; }
framework::Vector3d asPoint(const framework::Vector4d& v) { return framework::Vector3d(v.x, v.y, v.z, v.w); }
}  // namespace spawnfactory

// The game state is made here when it does not exist yet: the finder reads
// the running world's grid from it at every use.
SpawnFactory_impl::SpawnFactory_impl() { Gamestate::createInstance(); }

SpawnFactory_impl::~SpawnFactory_impl() = default;

void SpawnFactory_impl::setWorld(const std::shared_ptr<GridChunkHelper>& chunkLoader) {
  // Declared before the guard and so destroyed after it: if this is the last reference to the
  // previous loader, its destructor runs with the mutex already free. Under the lock, a destructor
  // that reached getChunkLoader would lock the same mutex twice.
  std::shared_ptr<GridChunkHelper> old;
  std::lock_guard<std::mutex> lock(m_Lock);
  old.swap(m_ChunkLoader);
  m_ChunkLoader = chunkLoader;
}

std::shared_ptr<GridChunkHelper> SpawnFactory_impl::getChunkLoader() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_ChunkLoader;
}

void SpawnFactory_impl::requestSpawnPosition(const std::shared_ptr<framework::Entity>& entity, const double& size,
                                             const Reply& reply) {
  const std::shared_ptr<GridChunkHelper> loader = getChunkLoader();
  const std::shared_ptr<framework::Worker> worker = loader ? loader->getWorker() : nullptr;
  // Here the reply runs on the calling thread before this method returns, so a caller must be
  // ready for its answer when it asks.
  if (!worker) {
    reply(framework::Vector3d());
    return;
  }
  // The job holds the loader weakly: a loader replaced by the next world
  // drops its queue, and the job with it, instead of being kept alive. The
  // finder itself is the process-wide instance, which outlives every worker.
  worker->postWhileAlive(std::weak_ptr<GridChunkHelper>(loader),
                         [this, entity, reply, size](GridChunkHelper&) {
                           findSpawnPosition(entity, reply, size, true);
                         });
}

void SpawnFactory_impl::findSpawnPosition(const std::shared_ptr<framework::Entity>& entity, const Reply& reply,
                                          double size, bool centreByChunk) {
  if (!entity) {
    GRELK_DEBUG("No chunk to spawn from. ");
    reply(framework::Vector3d());
    return;
  }
  // Read once, so that all offsets are measured from the same place even if the entity moves
  // during the search.
  const framework::Vector4d base = entity->getPosition();
  // The order of the candidates decides the result, since the first hit ends the search. A size of
  // 4 or more gives an empty list, which leads straight to the zero vector below.
  for (const SpawnOffset& offset : spawnCandidates(size)) {
    const framework::Vector3d found = testPosition(base, offset.dx, offset.dz, size, centreByChunk);
    if (!isNoSpawnPosition(found)) {
      reply(found);
      return;
    }
  }
  reply(framework::Vector3d());
}

framework::Vector3d SpawnFactory_impl::testPosition(const framework::Vector4d& base, double dx, double dz,
                                                    double size, bool centreByChunk) {
  // With base (100, 20, 200), offsets 4 and 6 and size 1, the centre is (104, 20, 206) and the
  // corners lie at x 103, z 205 and x 105, z 207.
  const framework::Vector4d centre(base.x + dx, base.y, base.z + dz, base.w);
  const framework::Vector4d cornerA(centre.x - size, base.y, centre.z - size, base.w);
  const framework::Vector4d cornerB(centre.x + size, base.y, centre.z + size, base.w);
  framework::Vector4d surface;
  if (!runOnChunk(cornerA, surface) || !runOnChunk(cornerB, surface)) return framework::Vector3d();
  // The corner queries only had to succeed; the centre's comes last because its point is the one
  // returned. centreByChunk picks who answers: the chunk loader when true, the grid when false.
  const bool found = centreByChunk ? runOnChunk(centre, surface) : findSurface(centre, surface);
  return found ? spawnfactory::asPoint(surface) : framework::Vector3d();
}

void SpawnFactory_impl::postToChunk(const framework::Vector4d& position, const SurfaceFunction& function) {
  const std::shared_ptr<Grid> grid = spawnfactory::currentGrid();
  if (!grid) {
    if (function) function(framework::Vector3d());
    return;
  }
  // The function is captured by value, since the caller's reference may be gone when the grid
  // answers. An empty one is accepted and simply not called.
  grid->postToChunk(position, [function](const framework::Vector4d& point) {
    if (function) function(spawnfactory::asPoint(point));
  });
}

framework::Vector4d SpawnFactory_impl::getChunkPositionAt(const framework::Vector3d& point) {
  const std::shared_ptr<GridChunkHelper> loader = getChunkLoader();
  if (!loader) return framework::Vector4d();
  const auto chunk = loader->getChunkAt(framework::Vector4d(point.x, point.y, point.z, point.w));
  return chunk ? chunk->getPosition() : framework::Vector4d();
}

bool SpawnFactory_impl::runOnChunk(const framework::Vector4d& position, framework::Vector4d& out) {
  // The local copy keeps the loader alive for the whole query, even if setWorld replaces it
  // meanwhile.
  const std::shared_ptr<GridChunkHelper> loader = getChunkLoader();
  return loader && loader->runOnChunk(position, out);
}

bool SpawnFactory_impl::findSurface(const framework::Vector4d& position, framework::Vector4d& out) {
  const std::shared_ptr<Grid> grid = spawnfactory::currentGrid();
  return grid && grid->findSurface(position, out);
}

SpawnFactory_impl& spawnFactory() {
  // Built on the first call, which also makes the game state through the constructor; the language
  // guarantees a single construction when several threads arrive together.
  static SpawnFactory_impl instance;
  return instance;
}

void setSpawnFactoryWorld(const std::shared_ptr<GridChunkHelper>& chunkLoader) {
  spawnFactory().setWorld(chunkLoader);
}

void requestSpawnPosition(const std::shared_ptr<framework::Entity>& entity, const double& size,
                          const SpawnFactory_impl::Reply& reply) {
  spawnFactory().requestSpawnPosition(entity, size, reply);
}

void postToChunk(const framework::Vector4d& position, const SpawnFactory_impl::SurfaceFunction& function) {
  spawnFactory().postToChunk(position, function);
}

framework::Vector4d getChunkPositionAt(const framework::Vector3d& point) {
  return spawnFactory().getChunkPositionAt(point);
}

}  // namespace grelk
