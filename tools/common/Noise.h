#pragma once
// Deterministic random numbers and tileable noise for the generators. Every
// noise here repeats with period 1 in u and v when its frequency is a whole
// number, so textures painted from it tile without seams.

#include <cstdint>

namespace tools {

// A small seeded generator (splitmix64); the same seed gives the same asset.
class Rng {
 public:
  explicit Rng(uint64_t seed) : m_State(seed) {}
  uint64_t next();
  float uniform();                       // [0, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  int below(int n) { return static_cast<int>(uniform() * n) % n; }

 private:
  uint64_t m_State;
};

// Hash of a lattice point to [0, 1).
float latticeHash(int x, int y, uint32_t seed);

// Gradient noise in about [-1, 1], periodic with `period` lattice cells.
float perlin(float x, float y, int period, uint32_t seed);
// Gradient noise with separate periods along x and y.
float perlin2(float x, float y, int periodX, int periodY, uint32_t seed);
// Fractal noise stretched along one axis: frequencies fx and fy (whole
// numbers) for u and v; result in about [0, 1]. Grain, brushing, bark.
float fbm2(float u, float v, int fx, int fy, int octaves, uint32_t seed);
// Fractal sum of gradient noise at u, v in [0, 1): base frequency doubles per
// octave; result in about [0, 1].
float fbm(float u, float v, int frequency, int octaves, uint32_t seed, float gain = 0.5f);
// Like fbm but with folded (absolute) octaves: creases and veins.
float ridged(float u, float v, int frequency, int octaves, uint32_t seed);

// Distances to the nearest and second-nearest of one random point per cell of
// a cells x cells grid over the unit square (periodic), in cell units.
struct Cells {
  float f1;
  float f2;
  uint32_t id;  // hash of the nearest point's cell
};
Cells worley(float u, float v, int cells, uint32_t seed);

}  // namespace tools
