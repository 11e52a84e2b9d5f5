/*
 * Turns six noise parameters into densities and block types for a position. The constructor draws
 * the parameters at random and setParameters replaces them all; no other method changes them, so
 * the same parameters give the same terrain. getBlockType combines getHeight with getDensity,
 * while getShapeDensity uses none of the parameters.
 */
#include "game/world/SimplexTerrain.h"

#include <algorithm>
#include <cmath>

#include "framework/platform/Logging.h"
#include "framework/platform/Random.h"
#include "game/world/SimplexNoise.h"

namespace grelk {

namespace {

double draw() { return framework::platform::random() / static_cast<double>(framework::platform::kRandomMax); }

}  // namespace

SimplexTerrain::SimplexTerrain() {
  // An octave count of exactly 1.0 runs one octave and anything above it runs two, so nearly every
  // draw gives two.
  octave2d = 1.0 + draw();
  persistence2d = 10.0 + 50.0 * draw();
  scale2d = 0.02 + 0.02 * draw();
  octave3d = 1.0 + draw();
  persistence3d = 12.0 + 30.0 * draw();
  scale3d = 0.001 + 0.004 * draw();
  GRELK_DEBUG("Octave2d: " << octave2d << ", persistence2d: " << persistence2d << ", scale2d: " << scale2d);
}

double SimplexTerrain::getDensity(const Vector4d& p) const {
  return simplexNoise3d(octave3d, persistence3d, scale3d, p.x, p.y, p.z);
}

double SimplexTerrain::getHeight(double x, double z) const {
  return simplexNoise2d(octave2d, persistence2d, scale2d, x, z);
}

std::int32_t SimplexTerrain::getBlockType(const CellIndex& cell) const {
  const int y = cell.y;
  if (y > 100 || y < -21) return 0;
  // Settled before the cave test, so no cave opens this layer.
  if (y == -20) return 4;
  const double h = 10.0 * getHeight(cell.x, cell.z);
  std::int32_t type = 0;
  // With h = 3.2, y = 2 gives 1. With h = -4, y = -6 gives 4, y = -2 gives 5 and y = 3 stays 0.
  if (h > y) type = h > 0 ? 1 : 4;
  if (y < 0 && y > h) type = 5;
  if (getDensity(Vector4d(cell.x, cell.y, cell.z, 0.0)) > 0.5 && type != 5) return 0;  // a cave
  return type;
}

double SimplexTerrain::getSurfaceDensity(double x, double y, double z) const {
  // A persistence of 0 (a block of zeros) must not turn the terrain into
  // infinities.
  const double level = persistence2d != 0.0 ? y / persistence2d : 0.0;
  return getHeight(x / 4.0, z / 4.0) * getHeight(x, z) + level;
}

double SimplexTerrain::getDetailDensity(double x, double y, double z) const {
  // For y from -0.5 up, a runs from -4 to just below 4 and repeats every 8. At x = y = z = 3.5 all
  // three terms are 0 and m * m - 1.0 is at its lowest, -1.
  const double a = std::fmod(y + 0.5, 8.0) - 4.0;
  const double bx = std::fmod(x + 0.5, 8.0) - 4.0;
  const double bz = std::fmod(z + 0.5, 8.0) - 4.0;
  const double c = a / 3.0 - bx / 2.0;
  const double d = a / 3.0 - bz / 2.0;
  const double m = 0.75 * std::sqrt((1.5 * a) * (1.5 * a) + c * c + d * d);
  return simplexNoise3d(octave3d, persistence3d, scale3d, x, y, z) + (m * m - 1.0) + 0.2 * std::sin(x / 2.0) +
         0.2 * std::sin(z / 2.0);
}

std::int32_t SimplexTerrain::getSpecialBlock(const CellIndex& cell) const {
  if (cell.y < -3 || cell.y > 10) return 0;
  // A single octave has weight 1, so persistence2d has no effect here; h reaches 12 where the raw
  // noise reaches 0.6.
  const double h = 20.0 * simplexNoise2d(1.0, persistence2d, 0.01, cell.x, cell.z);
  if (h < 12.0) return 0;
  if (h <= cell.y) return kPermanentBlock;
  const double n = simplexNoise3d(1.0, 10.0, 0.05, cell.x, cell.y, cell.z);
  return n <= -0.5 ? kPermanentBlock : 0;
}

double SimplexTerrain::getShapeDensity(double x, double y, double z, const Vector4d& centre) const {
  const double dx = x - centre.x;
  const double dy = y - centre.y;
  const double dz = z - centre.z;
  const double horizontal = std::sqrt(dx * dx + dz * dz);
  // The minimum joins three shapes, each negative inside: a ball of radius 5, a wavy column and a
  // flat dish. At a centre with y = 0 they give -5, -3 and -14.75, so the result is -14.75.
  double result = 9999.0;
  result = std::min(result, std::sqrt(dx * dx + dy * dy + dz * dz) - 5.0);
  if (-1.05 < 0.05 * y && 0.05 * y < 1.95) {
    result = std::min(result, horizontal - 2.0 - std::sin(dx) - std::cos(dy));
  }
  result = std::min(result, horizontal + (dy - 0.5) * (dy - 0.5) - 15.0);
  return result;
}

void SimplexTerrain::getParameters(TerrainParameterBlock& out) const {
  out.values[0] = octave2d;
  out.values[1] = persistence2d;
  out.values[2] = scale2d;
  out.values[3] = octave3d;
  out.values[4] = persistence3d;
  out.values[5] = scale3d;
}

void SimplexTerrain::setParameters(const TerrainParameterBlock& in) {
  // The slots must keep the order getParameters writes.
  octave2d = in.values[0];
  persistence2d = in.values[1];
  scale2d = in.values[2];
  octave3d = in.values[3];
  persistence3d = in.values[4];
  scale3d = in.values[5];
}

}  // namespace grelk
