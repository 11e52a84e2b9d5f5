/*
 * Finds the two nearest feature points around a position without storing any: each cell's point is
 * recomputed from a hash of the cell, the seed and a salt, 1 for its x offset and 2 for its y
 * offset.
 */
#include "framework/rendering/CellularNoise.h"

#include <cmath>
#include <limits>

namespace framework::irrlicht {
namespace {

std::uint32_t hashCell(std::int64_t cx, std::int64_t cy, std::uint32_t seed, std::uint32_t salt) {
  std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
  h ^= (static_cast<std::uint64_t>(seed) << 32) | salt;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return static_cast<std::uint32_t>(h);
}

// Divides by 2^32, so the result lies in [0, 1): 0x80000000 gives 0.5.
double unitFraction(std::uint32_t bits) { return bits / 4294967296.0; }

}  // namespace

void CellularNoise::distances(double x, double y, double& f1, double& f2) const {
  // floor, unlike a cast, puts -0.5 in cell -1 and not in cell 0.
  const auto cx = static_cast<std::int64_t>(std::floor(x));
  const auto cy = static_cast<std::int64_t>(std::floor(y));
  double best = std::numeric_limits<double>::max();
  double second = best;
  // A 5x5 block: with one point per cell the second-nearest point can lie two
  // cells away.
  for (std::int64_t dy = -2; dy <= 2; ++dy) {
    for (std::int64_t dx = -2; dx <= 2; ++dx) {
      const std::int64_t px = cx + dx, py = cy + dy;
      const double fx = px + unitFraction(hashCell(px, py, m_Seed, 1));
      const double fy = py + unitFraction(hashCell(px, py, m_Seed, 2));
      const double d = std::hypot(fx - x, fy - y);
      // The former nearest moves down to second; on a tie for nearest d lands in second, so
      // value() gives 0.
      if (d < best) {
        second = best;
        best = d;
      } else if (d < second) {
        second = d;
      }
    }
  }
  f1 = best;
  f2 = second;
}

double CellularNoise::value(double x, double y) const {
  double f1 = 0, f2 = 0;
  distances(x, y, f1, f2);
  return f2 - f1;
}

}  // namespace framework::irrlicht
