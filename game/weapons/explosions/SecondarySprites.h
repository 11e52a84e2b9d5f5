#pragma once
// Where a blast throws its secondary sprites and smoke: positions around
// the explosion's centre X, laid out on the step T of length `scale` towards
// the player and the sideways steps S = T x up and N = -S, with each
// sprite's drift velocity and duration.
#include <vector>

#include "framework/math/GrelkVector.h"

namespace grelk {

struct SpritePlacement {
  framework::Vector4d position;
  framework::Vector4d velocity;
  double durationMs;
};

// Four sprites drifting up.
std::vector<SpritePlacement> spriteCluster(const framework::Vector4d& centre, const framework::Vector4d& player,
                                           double scale, double durationMs);
// Ten sprites flying outwards.
std::vector<SpritePlacement> largeSpriteCluster(const framework::Vector4d& centre, const framework::Vector4d& player,
                                                double scale, double durationMs);
// The smoke a blast leaves when it ends: a cluster of four and three
// more sprites above it, all drifting up.
std::vector<SpritePlacement> blastSmoke(const framework::Vector4d& centre, const framework::Vector4d& player,
                                        double durationMs);

}  // namespace grelk
