#pragma once
// The generator of a normal game: fractal simplex noise driven by six
// parameters drawn at construction (what makes one world differ from
// another; kept in the world's "level.dat").
#include "game/world/TerraGen.h"

namespace grelk {

class SimplexTerrain : public TerraGen {
 public:
  // Draws the six parameters from the thread's random generator and logs
  // them at debug level.
  SimplexTerrain();

  double getDensity(const Vector4d& position) const override;
  double getHeight(double x, double z) const override;
  std::int32_t getBlockType(const CellIndex& cell) const override;
  double getSurfaceDensity(double x, double y, double z) const override;
  double getDetailDensity(double x, double y, double z) const override;
  std::int32_t getSpecialBlock(const CellIndex& cell) const override;
  // The smallest of 9999, a sphere of radius 5, a wavy ring (only between
  // heights -21 and 39) and a bowl around the centre.
  double getShapeDensity(double x, double y, double z, const Vector4d& centre) const override;
  void getParameters(TerrainParameterBlock& out) const override;
  void setParameters(const TerrainParameterBlock& in) override;

  double octave2d = 1.0;
  double persistence2d = 10.0;
  double scale2d = 0.02;
  double octave3d = 1.0;
  double persistence3d = 12.0;
  double scale3d = 0.001;
};

}  // namespace grelk
