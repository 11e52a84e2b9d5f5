#pragma once
// What a chunk needs of the island it belongs to. The island entity of the
// world implements it; chunks and the chunk mesher see only this.
#include "framework/math/GrelkVector.h"
#include "game/world/GridStructure.h"

namespace grelk {

class GridChunkMarchingCubes;

class ChunkIsland {
 public:
  virtual ~ChunkIsland() = default;

  // 1 to 16 for the numbered islands (16 is the last), -1 for a random one.
  virtual int getIslandNumber() const = 0;
  virtual bool isRandomIsland() const = 0;
  virtual Vector4d getMiddlePosition() const = 0;

  // Fills the 729 samples of a layer (positions already written, values
  // 1.0) with the island's shape.
  virtual void generateIslandDensity(DensityLayer& layer) const = 0;

  // The renew-point blend at a position: 0 at a renew point, rising to 1 at
  // the outer squared distance, 1 without renew points.
  virtual double getRenewFactor(double innerSquared, double outerSquared, const Vector4d& position) const = 0;
  // Some renew point within distance 1, respectively 3.
  virtual bool isNearRenewPoint1(const Vector4d& position) const = 0;
  virtual bool isNearRenewPoint3(const Vector4d& position) const = 0;

  // A chunk of the island has its meshes (once per chunk).
  virtual void onChunkMeshed(GridChunkMarchingCubes& chunk) = 0;
};

}  // namespace grelk
