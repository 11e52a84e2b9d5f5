/*
 * Builds the sprite lists from one set of steps that depends on where the player stands, so the
 * clusters turn to face the player. The functions keep no state; blastSmoke reuses spriteCluster
 * with its own scale and twice the duration.
 */
#include "game/weapons/explosions/SecondarySprites.h"

namespace grelk {

namespace SecondarySprites_cpp {

using V = framework::Vector4d;
const V kUp(0.0, 1.0, 0.0, 0.0);

struct Steps {
  V t, s, n;
};

Steps stepsTowards(const V& centre, const V& player, double scale) {
  V toPlayer = player - centre;
  toPlayer.w = 0.0;
  Steps steps;
  steps.t = toPlayer.normalize() * scale;
  // With the player along +x and a scale of 0.15, T is (0.15, 0, 0), S is (0, 0, 0.15) and N is
  // (0, 0, -0.15). With the player straight above or below, S and N shrink to zero.
  steps.s = steps.t.cross(kUp);
  steps.n = -steps.s;
  return steps;
}

}  // namespace SecondarySprites_cpp

using SecondarySprites_cpp::V;
using SecondarySprites_cpp::kUp;

std::vector<SpritePlacement> spriteCluster(const V& x, const V& player, double q, double d) {
  const auto [t, s, n] = SecondarySprites_cpp::stepsTowards(x, player, q);
  return {{x + t * 2.0 + n + V(0, 0.1, 0, 0), kUp, d * 0.5},
          {x + n * 3.0 + V(0, 0.2, 0, 0), kUp, d * 3.0 * 0.25},
          {x + t * 2.0 + s + V(0, 0.1, 0, 0), kUp, d * 0.5},
          {x + s * 3.0 + V(0, 0.1, 0, 0), kUp, d * 3.0 * 0.25}};
}

// The steps serve as velocities too, so a larger scale moves the sprites further out and also
// makes them fly outwards faster.
std::vector<SpritePlacement> largeSpriteCluster(const V& x, const V& player, double q, double d) {
  const auto [t, s, n] = SecondarySprites_cpp::stepsTowards(x, player, q);
  return {{x + t, t + kUp, d * 6.0 * 0.25},
          {x + t * 4.0, t + V(1, 1, 0, 0), d},
          {x + t * 2.0 + n, n + kUp, d * 3.0 * 0.25},
          {x + n * 3.0, n, d},
          {x - t * 2.0 - n, n + kUp, d * 5.0 * 0.25},
          {x - t, kUp - t, d * 3.0 * 0.25},
          {x - t * 4.0, kUp - t, d},
          {x + t * 2.0 + s, s + kUp, d * 6.0 * 0.25},
          {x + s * 3.0, s, d * 5.0 * 0.25},
          {x - t - s, s + kUp, d * 3.0 * 0.25}};
}

// For a duration of 800 ms the cluster's sprites last 800 or 1200 ms, and the three above it 1600,
// 1200 and 1400 ms.
std::vector<SpritePlacement> blastSmoke(const V& x, const V& player, double d) {
  std::vector<SpritePlacement> smoke = spriteCluster(x, player, 0.2, d * 2.0);
  smoke.push_back({x + V(0, 0.4, 0, 0), kUp, d * 2.0});
  smoke.push_back({x + V(0.3, 0.5, 0, 0), kUp, d * 6.0 * 0.25});
  smoke.push_back({x + V(0, 0.4, 0.3, 0), kUp, d * 7.0 * 0.25});
  return smoke;
}

}  // namespace grelk
