#pragma once
// Cellular (Worley) noise in the plane: one feature point per unit cell,
// placed by a hash of the cell and a seed. value() answers F2 - F1, the
// distance to the second-nearest feature point minus the distance to the
// nearest, which draws bright cell borders on dark cell centres.
#include <cstdint>

namespace framework::irrlicht {

class CellularNoise {
 public:
  explicit CellularNoise(std::uint32_t seed = 1021) : m_Seed(seed) {}

  void setSeed(std::uint32_t seed) { m_Seed = seed; }
  std::uint32_t getSeed() const { return m_Seed; }

  // F1 and F2 at (x, y), Euclidean distances.
  void distances(double x, double y, double& f1, double& f2) const;
  double value(double x, double y) const;

 private:
  std::uint32_t m_Seed;
};

}  // namespace framework::irrlicht
