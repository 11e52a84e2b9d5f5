#pragma once
// Terrain generators: answer density, height, block-type and shape
// questions about a world at any point. One per world, shared by the grid
// and every chunk. After setParameters at grid start-up a generator no
// longer changes, so every operation may run on any thread at once.
//
//   TerraGen        the base: a thin wavy surface
//   SimplexTerrain  the generator of a normal game: simplex noise and six
//                   random parameters (stored in "level.dat")
//   Superflat       the "superflat" world: density is the height
#include <cstdint>

#include "framework/math/GrelkVector.h"
#include "game/world/GridStructure.h"

namespace grelk {

using framework::Vector4d;

// The six parameters of a generator as they are stored in "level.dat": six
// doubles, 48 bytes. Generators without parameters leave it as it is.
struct TerrainParameterBlock {
  double values[6] = {0, 0, 0, 0, 0, 0};
};
static_assert(sizeof(TerrainParameterBlock) == 48, "six doubles");

class TerraGen {
 public:
  virtual ~TerraGen() = default;

  // 1.0 on odd and 0.9 on even whole heights within half a unit of the wave
  // 5 sin(0.1 x) + cos(0.1 z), else 0.
  virtual double getDensity(const Vector4d& position) const;
  virtual double getHeight(double x, double z) const;
  // 1 where getDensity is exactly 1.0, 4 where it is 0.9, else 0.
  virtual std::int32_t getBlockType(const CellIndex& cell) const;
  virtual double getSurfaceDensity(double x, double y, double z) const;
  virtual double getDetailDensity(double x, double y, double z) const;
  virtual std::int32_t getSpecialBlock(const CellIndex& cell) const;
  // The density of the last island's shape around a centre.
  virtual double getShapeDensity(double x, double y, double z, const Vector4d& centre) const;
  virtual void getParameters(TerrainParameterBlock& out) const;
  virtual void setParameters(const TerrainParameterBlock& in);
};

}  // namespace grelk
