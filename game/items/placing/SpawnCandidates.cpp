#include "game/items/placing/SpawnCandidates.h"

namespace grelk {

namespace spawncandidates {
constexpr double kMiddle = 4.0;
constexpr double kFootprint = 8.0;

// One quarter: each coordinate walks from its start by its step while its
// bound (strict) holds. The steps accumulate, as the offsets are meant to
// land on the same numbers wherever the search is repeated.
void addQuarter(std::vector<SpawnOffset>& out, double size, double dxStart, double dxStep, double dzStart,
                double dzStep) {
  const auto inside = [size](double v, double step) {
    return step > 0.0 ? v < kFootprint - size : v > size;
  };
  for (double dx = dxStart; inside(dx, dxStep); dx += dxStep)
    for (double dz = dzStart; inside(dz, dzStep); dz += dzStep) out.push_back({dx, dz});
}
}  // namespace spawncandidates

std::vector<SpawnOffset> spawnCandidates(double size) {
  using namespace spawncandidates;
  std::vector<SpawnOffset> out;
  // A step of 0 (or less) would never leave the footprint.
  if (!(size > 0.0)) return out;
  const double step = 2.0 * size;
  addQuarter(out, size, kMiddle, step, kMiddle, step);
  addQuarter(out, size, kMiddle + step, step, kMiddle - step, -step);
  addQuarter(out, size, kMiddle - step, -step, kMiddle + step, step);
  addQuarter(out, size, kMiddle - step, -step, kMiddle - step, -step);
  return out;
}

}  // namespace grelk
