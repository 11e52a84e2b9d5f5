#pragma once
// The walk of a test client of the LAN game: one step per position report,
// along a line well inside the world. Every position is one the host
// accepts and none repeats within a round, so whoever watches the host can
// tell that a report moved an avatar, and which one.
#include <cstdint>
#include <optional>

#include "framework/math/GrelkVector.h"

namespace lanclient {

constexpr std::uint64_t kWalkSteps = 400;

inline framework::Vector4d walkPosition(std::uint64_t step) {
  const double along = static_cast<double>(step % kWalkSteps);
  return framework::Vector4d(100.0 + along * 0.25, 40.0, -60.0 + along * 0.125, 1.0);
}

// The step of the walk a position is, for whoever watches the host; none
// when the position is not on the walk.
inline std::optional<std::uint64_t> walkStepOf(const framework::Vector4d& position) {
  for (std::uint64_t step = 0; step < kWalkSteps; ++step) {
    if (position == walkPosition(step)) return step;
  }
  return std::nullopt;
}

}  // namespace lanclient
