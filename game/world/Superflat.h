#pragma once
// The generator of a "superflat" world: the surface and detail density are
// the height itself; no blocks, no shapes, no parameters (its "level.dat"
// holds zeros).
#include "game/world/TerraGen.h"

namespace grelk {

class Superflat : public TerraGen {
 public:
  std::int32_t getBlockType(const CellIndex& cell) const override;
  double getSurfaceDensity(double x, double y, double z) const override;
  double getDetailDensity(double x, double y, double z) const override;
};

}  // namespace grelk
