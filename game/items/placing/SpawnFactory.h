#pragma once
// The process-wide finder of free places on the terrain. A search is a job
// on the chunk loader's worker "GridChunkHelper": it tries the candidate
// squares of SpawnCandidates.h inside the 8 by 8 footprint that starts at an
// entity's position and answers the top surface under the first square whose
// two diagonal corners and centre all have one, or the zero vector when
// none fits. It also forwards surface look-ups to the running world's grid.
//
// All chunk queries of one search run on the chunk loader's worker, one
// after another, so no other chunk work comes in between. The world's
// content set-up hands in each new world's chunk loader (setWorld) before
// any of its chunks is built.
#include <boost/function.hpp>
#include <memory>
#include <mutex>

#include "framework/Callback.h"
#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

class Grid;
class GridChunkHelper;

class SpawnFactory_impl {
 public:
  using Reply = framework::Callback<void (*)(const framework::Vector3d&)>;
  using SurfaceFunction = boost::function<void(const framework::Vector3d&)>;

  SpawnFactory_impl();
  virtual ~SpawnFactory_impl();
  SpawnFactory_impl(const SpawnFactory_impl&) = delete;
  SpawnFactory_impl& operator=(const SpawnFactory_impl&) = delete;

  // Replaces the chunk loader the searches run on.
  void setWorld(const std::shared_ptr<GridChunkHelper>& chunkLoader);
  std::shared_ptr<GridChunkHelper> getChunkLoader() const;

  // Queues a search (always queued, also from the loader's own worker). With
  // no chunk loader the answer is the zero vector at once.
  void requestSpawnPosition(const std::shared_ptr<framework::Entity>& entity, const double& size,
                            const Reply& reply);
  // The search job's body, on the loader's worker.
  void findSpawnPosition(const std::shared_ptr<framework::Entity>& entity, const Reply& reply, double size,
                         bool centreByChunk);
  // One candidate square; the centre's surface point or the zero vector.
  framework::Vector3d testPosition(const framework::Vector4d& base, double dx, double dz, double size,
                                   bool centreByChunk);

  // The first surface point below the position, or the zero vector, handed
  // to the function later on the loader's worker. Without a grid the
  // function gets the zero vector at once.
  void postToChunk(const framework::Vector4d& position, const SurfaceFunction& function);
  // The position of the loaded chunk holding the point, or the zero vector.
  framework::Vector4d getChunkPositionAt(const framework::Vector3d& point);

  // The two chunk surface queries a search uses; false without a world.
  bool runOnChunk(const framework::Vector4d& position, framework::Vector4d& out);
  bool findSurface(const framework::Vector4d& position, framework::Vector4d& out);

 private:
  // Set on the World thread, read by the searches on the loader's worker.
  mutable std::mutex m_Lock;
  std::shared_ptr<GridChunkHelper> m_ChunkLoader;
};

// The one instance.
SpawnFactory_impl& spawnFactory();
void setSpawnFactoryWorld(const std::shared_ptr<GridChunkHelper>& chunkLoader);
void requestSpawnPosition(const std::shared_ptr<framework::Entity>& entity, const double& size,
                          const SpawnFactory_impl::Reply& reply);
void postToChunk(const framework::Vector4d& position, const SpawnFactory_impl::SurfaceFunction& function);
framework::Vector4d getChunkPositionAt(const framework::Vector3d& point);

// A point is none when x, y and z are all 0 (w is not compared).
template <class V>
bool isNoSpawnPosition(const V& point) {
  return point.x == 0.0 && point.y == 0.0 && point.z == 0.0;
}

}  // namespace grelk
