#pragma once
// An island for chunk tests: a number, a random flag, renew points and the
// renew-point rules of the game's islands.
#include <algorithm>
#include <vector>

#include "framework/math/GrelkVector.h"
#include "game/world/ChunkIsland.h"

namespace worldtest {

class FakeIsland : public grelk::ChunkIsland {
 public:
  FakeIsland(int number, bool random) : m_Number(number), m_Random(random) {}

  int getIslandNumber() const override { return m_Number; }
  bool isRandomIsland() const override { return m_Random; }
  framework::Vector4d getMiddlePosition() const override { return m_Middle; }
  void generateIslandDensity(grelk::DensityLayer& layer) const override {
    ++generated;
    for (int i = 0; i < grelk::kSampleCount; ++i) layer[i].w = m_Shape(layer[i]);
  }
  double getRenewFactor(double inner, double outer, const framework::Vector4d& p) const override {
    double f = 1.0;
    for (const auto& q : renewPoints) {
      const double e = q.distanceSquared(p);
      if (e <= inner) f = 0.0;
      if (inner < e && e <= outer && (e - inner) / (outer - inner) < f) f = (e - inner) / (outer - inner);
    }
    return std::max(f, 0.0);
  }
  bool isNearRenewPoint1(const framework::Vector4d& p) const override { return near(p, 1.0); }
  bool isNearRenewPoint3(const framework::Vector4d& p) const override { return near(p, 9.0); }
  void onChunkMeshed(grelk::GridChunkMarchingCubes&) override { ++meshedChunks; }

  // The shape: density as a function of the sample (position in x, y, z).
  void setShape(double (*shape)(const framework::Vector4d&)) { m_Shape = shape; }
  void setMiddle(const framework::Vector4d& middle) { m_Middle = middle; }

  std::vector<framework::Vector4d> renewPoints;
  mutable int generated = 0;
  int meshedChunks = 0;

 private:
  bool near(const framework::Vector4d& p, double squared) const {
    return std::any_of(renewPoints.begin(), renewPoints.end(),
                       [&](const framework::Vector4d& q) { return q.distanceSquared(p) <= squared; });
  }

  int m_Number;
  bool m_Random;
  framework::Vector4d m_Middle;
  double (*m_Shape)(const framework::Vector4d&) = [](const framework::Vector4d& p) { return p.y - 3.3; };
};

// With the default shape (solid below y 3.3) chunk (2, 0, 0) holds the
// fake island's surface and chunk (2, 1, 0) only air.
inline const framework::ChunkIndex kSurfaceChunk(2, 0, 0, 0);
inline const framework::ChunkIndex kAirChunk(2, 1, 0, 0);

}  // namespace worldtest
