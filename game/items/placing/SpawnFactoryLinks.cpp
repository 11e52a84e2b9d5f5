/*
 * Hands a new world's chunk loader to the spawn finder, then gives the islands' links two
 * functions that call that finder.
 */
#include "game/items/placing/SpawnFactoryLinks.h"

#include "game/items/placing/SpawnFactory.h"
#include "game/world/IslandLinks.h"

namespace grelk {

void connectSpawnFactory(const std::shared_ptr<GridChunkHelper>& chunkLoader,
                         const std::shared_ptr<GameIslandLinks>& links) {
  setSpawnFactoryWorld(chunkLoader);
  if (!links) return;
  // Neither function captures the loader, so both use whichever one the finder holds when they are
  // called.
  links->setSpawnFinder([](const std::shared_ptr<framework::Entity>& area, double size,
                           const IslandLinks::SpawnReply& reply) {
    // The reply is copied into the callback because the search may answer after this function has
    // returned.
    requestSpawnPosition(area, size, SpawnFactory_impl::Reply([reply](const framework::Vector3d& found) {
                           reply(framework::Vector4d(found.x, found.y, found.z, found.w));
                         }));
  });
  links->setSurfaceQuery([](const framework::Vector4d& position, framework::Vector4d& out) {
    return spawnFactory().runOnChunk(position, out);
  });
}

}  // namespace grelk
