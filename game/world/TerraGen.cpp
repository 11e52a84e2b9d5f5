/*
 * Supplies the default answers of a generator: a one-block-thick wave from getDensity, which
 * getBlockType turns into block ids, and zeros or no-ops elsewhere.
 */
#include "game/world/TerraGen.h"

#include <cmath>

namespace grelk {

double TerraGen::getDensity(const Vector4d& p) const {
  const double a = 5.0 * std::sin(0.1 * p.x) + std::cos(0.1 * p.z);
  // The half-open range lets exactly one whole y through per column: at x = z = 0 the wave is 1,
  // so only y = 1 passes.
  if (p.y - 0.5 < a && a <= p.y + 0.5) {
    const double whole = std::trunc(p.y);
    // Comparing with zero also handles negative odd heights, where fmod gives -1.
    return std::fmod(whole, 2.0) != 0.0 ? 1.0 : 0.9;
  }
  return 0.0;
}

double TerraGen::getHeight(double, double) const { return 0.0; }

std::int32_t TerraGen::getBlockType(const CellIndex& cell) const {
  const double d = getDensity(Vector4d(cell.x, cell.y, cell.z, 0.0));
  // Exact comparison works because getDensity returns these same literals; change both together.
  if (d == 1.0) return 1;
  if (d == 0.9) return 4;
  return 0;
}

double TerraGen::getSurfaceDensity(double, double, double) const { return 0.0; }
double TerraGen::getDetailDensity(double, double, double) const { return 0.0; }
std::int32_t TerraGen::getSpecialBlock(const CellIndex&) const { return 0; }
double TerraGen::getShapeDensity(double, double, double, const Vector4d&) const { return 0.0; }
void TerraGen::getParameters(TerrainParameterBlock&) const {}
void TerraGen::setParameters(const TerrainParameterBlock&) {}

}  // namespace grelk
