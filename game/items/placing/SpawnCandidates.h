#pragma once
// The candidate squares a spawn search tries inside the 8 by 8 footprint
// that starts at an entity's position: outward from the middle (4, 4) in
// steps of twice the half-width, first toward +x/+z, then the three other
// quarters. The half-lines dx = 4 with dz < 4 and dz = 4 with dx < 4 are
// never tried. Size 1 gives (4, 4), (4, 6), (6, 4), (6, 6), (6, 2), (2, 6),
// (2, 2); from 4/3 on only (4, 4); from 4 on nothing.
#include <vector>

namespace grelk {

struct SpawnOffset {
  double dx;
  double dz;
  bool operator==(const SpawnOffset& other) const { return dx == other.dx && dz == other.dz; }
};

std::vector<SpawnOffset> spawnCandidates(double size);

}  // namespace grelk
