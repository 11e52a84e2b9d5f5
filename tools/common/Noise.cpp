/*
 * Seeded random numbers and repeating noise built on integer hashing. perlin2 blends the gradients
 * of four lattice corners, whose directions come from hash3 on wrapped coordinates; fbm, fbm2 and
 * ridged sum octaves of it and divide by the total amplitude. worley uses the same hash to place
 * one point per cell. Only Rng keeps state between calls; the noise depends on its arguments
 * alone.
 */
#include "tools/common/Noise.h"

#include <cmath>

namespace tools {

uint64_t Rng::next() {
  // The state only steps by an odd constant and the mixing works on a copy, so a zero seed is
  // fine.
  uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
float Rng::uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

namespace {

uint32_t hash3(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

int wrap(int i, int period) {
  // period must not be zero. The remainder can be negative: wrap(-1, 4) goes through -1 to 3.
  const int m = i % period;
  return m < 0 ? m + period : m;
}

float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float gradDot(int ix, int iy, float dx, float dy, int periodX, int periodY, uint32_t seed) {
  // Wrapping before hashing gives column `period` the gradient of column 0, which closes the seam.
  const uint32_t h = hash3(static_cast<uint32_t>(wrap(ix, periodX)),
                           static_cast<uint32_t>(wrap(iy, periodY)), seed);
  const float angle = (h & 0xFFFF) / 65536.0f * 6.2831853f;
  return std::cos(angle) * dx + std::sin(angle) * dy;
}

}  // namespace

float latticeHash(int x, int y, uint32_t seed) {
  return (hash3(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 0xFFFFFF) /
         16777216.0f;
}

float perlin(float x, float y, int period, uint32_t seed) {
  return perlin2(x, y, period, period, seed);
}

float perlin2(float x, float y, int px, int py, uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  const float n00 = gradDot(x0, y0, fx, fy, px, py, seed);
  const float n10 = gradDot(x0 + 1, y0, fx - 1, fy, px, py, seed);
  const float n01 = gradDot(x0, y0 + 1, fx, fy - 1, px, py, seed);
  const float n11 = gradDot(x0 + 1, y0 + 1, fx - 1, fy - 1, px, py, seed);
  const float u = fade(fx), v = fade(fy);
  const float a = n00 + (n10 - n00) * u;
  const float b = n01 + (n11 - n01) * u;
  // At a cell's centre each unit gradient contributes at most about 0.707, so the square root of 2
  // stretches the peak to about 1.
  return (a + (b - a) * v) * 1.41421356f;
}

float fbm(float u, float v, int frequency, int octaves, uint32_t seed, float gain) {
  float sum = 0, amp = 1, norm = 0;
  int f = frequency;
  for (int o = 0; o < octaves; ++o) {
    // The period equals the octave's frequency, so u = 0 and u = 1 meet. A new seed per octave
    // keeps the lattices from repeating one another. At least one octave is needed, or norm stays
    // 0.
    sum += perlin(u * f, v * f, f, seed + static_cast<uint32_t>(o) * 131u) * amp;
    norm += amp;
    amp *= gain;
    f *= 2;
  }
  return 0.5f + 0.5f * sum / norm;
}

float fbm2(float u, float v, int fx, int fy, int octaves, uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += perlin2(u * fx, v * fy, fx, fy, seed + static_cast<uint32_t>(o) * 313u) * amp;
    norm += amp;
    amp *= 0.5f;
    fx *= 2;
    fy *= 2;
  }
  return 0.5f + 0.5f * sum / norm;
}

float ridged(float u, float v, int frequency, int octaves, uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  int f = frequency;
  for (int o = 0; o < octaves; ++o) {
    // The fold peaks where the noise crosses zero, which draws the crease lines.
    sum += (1.0f - std::fabs(perlin(u * f, v * f, f, seed + static_cast<uint32_t>(o) * 977u))) *
           amp;
    norm += amp;
    amp *= 0.5f;
    f *= 2;
  }
  return sum / norm;
}

Cells worley(float u, float v, int cells, uint32_t seed) {
  const float x = u * cells, y = v * cells;
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  Cells r{1e9f, 1e9f, 0};
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      const int gx = cx + i, gy = cy + j;
      const uint32_t wx = static_cast<uint32_t>(wrap(gx, cells));
      const uint32_t wy = static_cast<uint32_t>(wrap(gy, cells));
      const uint32_t h = hash3(wx, wy, seed);
      // The point keeps its unwrapped cell position while its hash uses the wrapped one, so
      // distances run on smoothly across the border.
      const float px = gx + (h & 0xFFFF) / 65536.0f;
      const float py = gy + (h >> 16) / 65536.0f;
      const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      if (d < r.f1) {
        r.f2 = r.f1;
        r.f1 = d;
        r.id = hash3(wx, wy, seed ^ 0x55u);
      } else if (d < r.f2) {
        r.f2 = d;
      }
    }
  return r;
}

}  // namespace tools
