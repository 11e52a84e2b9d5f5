#pragma once
// What the grid and its chunk jobs need of the islands of the running world:
// the island a chunk belongs to, the random-island test, and two notices to
// an island (a chunk of it was dropped; an entity announced itself in it).
// The game links it to the island manager; tests provide their own. Every
// call comes from the chunk helper's worker, or from the thread that adds a
// chunk to the processing while it generates.
#include <memory>

#include "framework/Entity.h"
#include "framework/math/ChunkCoordinates.h"

namespace grelk {

using framework::ChunkIndex;

class ChunkIsland;
class GridChunkMarchingCubes;

class GridIslands {
 public:
  virtual ~GridIslands() = default;

  // The island of a chunk (created when it does not exist yet); may be
  // empty.
  virtual std::shared_ptr<ChunkIsland> getIslandForChunk(const ChunkIndex& index) = 0;
  // Whether a random island lies at a chunk outside the fixed island zones.
  virtual bool hasRandomIslandAt(const ChunkIndex& index) = 0;

  // A chunk of the island leaves the world.
  virtual void onChunkDropped(ChunkIsland& island, GridChunkMarchingCubes& chunk) = 0;
  // An entity announced itself inside a chunk of the island: a renew point.
  virtual void addRenewPoint(ChunkIsland& island, const std::shared_ptr<framework::Entity>& entity) = 0;

  // The island as an entity (the island-at-position answer lists entities);
  // empty when the island is not one.
  static std::shared_ptr<framework::Entity> asEntity(const std::shared_ptr<ChunkIsland>& island);
};

}  // namespace grelk
