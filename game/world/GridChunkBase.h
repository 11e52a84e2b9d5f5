#pragma once
// The abstract chunk entity: one chunk of X x Y x Z cells standing at its
// corner. The grid and its chunk helper call these operations; the one
// concrete chunk is GridChunkMarchingCubes.
#include <list>
#include <memory>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/math/ChunkCoordinates.h"
#include "game/world/TerraGen.h"

namespace grelk {

using framework::ChunkIndex;
using framework::Vector4d;

class ChunkWorld;
class MakeChunkMesh;

template <int X, int Y, int Z>
class GridChunkBase : public framework::Entity {
 public:
  using EntityList = std::list<std::shared_ptr<framework::Entity>>;

  // The entity stands at the chunk corner. The world is not owned: it must
  // outlive the chunk (the grid drops every chunk before it goes).
  GridChunkBase(const ChunkIndex& index, const std::shared_ptr<TerraGen>& terrain, ChunkWorld* world,
                const std::shared_ptr<framework::Processing>& processing)
      : framework::Entity(framework::math::chunkCorner(index), processing), m_TerraGen(terrain), m_ChunkIndex(index), m_World(world) {}

  virtual bool buildMesh(MakeChunkMesh& mesher) = 0;
  virtual bool findSurfaceBelow(const Vector4d& position, Vector4d& out, double& previous) = 0;
  virtual bool findTopSurface(const Vector4d& position, Vector4d& out) = 0;
  virtual bool dig(const Vector4d& centre, MakeChunkMesh& mesher, double radius) = 0;
  virtual bool placeBlock(const Vector4d& position, MakeChunkMesh& mesher, int type) = 0;
  virtual bool removeBlock(const Vector4d& position, MakeChunkMesh& mesher) = 0;
  virtual void showLayers(int layer, int secondLayer) = 0;
  // False when no answer came in time: the list is then incomplete and must
  // not replace what the chunk's entity file holds.
  virtual bool collectEntities(EntityList& out) = 0;
  virtual void collectEntitiesAsync(const framework::Processing::ListCallback& callback) = 0;
  virtual bool saveChunk(const EntityList& entities) = 0;
  virtual bool loadChunk() = 0;

  const ChunkIndex& getChunkIndex() const { return m_ChunkIndex; }
  const std::shared_ptr<TerraGen>& getTerraGen() const { return m_TerraGen; }
  ChunkWorld* getWorld() const { return m_World; }
  bool isChunkReady() const { return m_Ready; }

  static constexpr int kCellsX = X, kCellsY = Y, kCellsZ = Z;

 protected:
  std::shared_ptr<TerraGen> m_TerraGen;
  ChunkIndex m_ChunkIndex;
  ChunkWorld* m_World;
  // The chunk's data is complete (generated, edited or loaded); stored in
  // the chunk file.
  bool m_Ready = false;
};

}  // namespace grelk
