#pragma once
// A marching-cubes sink that records what it is handed, for checking the
// sink form against the triangle lists.
#include <array>
#include <cstring>
#include <vector>

#include "game/world/MarchingCubes.h"

namespace worldtest {

class HandedTriangles final : public grelk::SurfaceSink {
 public:
  void addTriangle(const grelk::Vector4d& a, const grelk::Vector4d& b, const grelk::Vector4d& c) override {
    corners.push_back({a, b, c});
  }
  std::vector<std::array<grelk::Vector4d, 3>> corners;
};

// The handed corners are the list's, bit for bit and in order.
inline bool sameHandedCorners(const HandedTriangles& handed, const std::vector<grelk::SurfaceTriangle>& list) {
  if (handed.corners.size() != list.size()) return false;
  for (std::size_t t = 0; t < list.size(); ++t) {
    if (std::memcmp(handed.corners[t].data(), list[t].corner, sizeof list[t].corner) != 0) return false;
  }
  return true;
}

}  // namespace worldtest
