/*
 * Finds the simplex cell around a point, hashes each corner of the cell to a gradient through the
 * permutation table and adds up the corners' fading contributions. simplexNoise2d and
 * simplexNoise3d hand one of the raw functions to fractal, which calls it once per octave and
 * takes the weighted mean. Nothing is stored between calls. The sampling functions do not call the
 * range tests for saved parameters.
 */
#include "game/world/SimplexNoise.h"

#include <cmath>

namespace grelk {

namespace {

// The permutation of the reference improved-noise implementation, twice.
constexpr int kPermutationBase[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Holding the 256 entries twice lets a lookup add a masked index, a corner step and an earlier
// lookup without masking again: the largest index is 255 + 1 + 255 = 511, the last slot.
struct Permutation {
  int values[512];
  constexpr Permutation() : values() {
    for (int i = 0; i < 512; ++i) values[i] = kPermutationBase[i & 255];
  }
  constexpr int operator[](std::int64_t i) const { return values[i]; }
};
constexpr Permutation perm;

// The twelve edge directions of a cube; 2-D noise uses x and y.
constexpr int kGradients[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                                   {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};

double dot2(int g, double x, double y) { return kGradients[g][0] * x + kGradients[g][1] * y; }
double dot3(int g, double x, double y, double z) {
  return kGradients[g][0] * x + kGradients[g][1] * y + kGradients[g][2] * z;
}

double contribution2(double falloff, int g, double x, double y) {
  double t = falloff - x * x - y * y;
  // This must come before the squaring, which would turn the negative t of a corner out of reach
  // into a positive weight. With falloff 0.5, the offsets 0.6 and 0.5 give t = -0.11, so that
  // corner adds nothing.
  if (t < 0) return 0.0;
  t *= t;
  return t * t * dot2(g, x, y);
}

double contribution3(double falloff, int g, double x, double y, double z) {
  double t = falloff - x * x - y * y - z * z;
  if (t < 0) return 0.0;
  t *= t;
  return t * t * dot3(g, x, y, z);
}

// The square root of 3 as the float square root, widened.
const double kSqrt3 = static_cast<double>(std::sqrt(3.0f));
const double kF2 = (kSqrt3 - 1.0) / 2.0;
const double kG2 = (3.0 - kSqrt3) / 6.0;

// The sum of two cell indices as a double. Added as integers, two indices
// clamped near the limit of fastFloor would overflow; as doubles the sum is
// exact for every cell a world reaches (below 2^52) and merely rounded
// beyond.
double cellSum(std::int64_t i, std::int64_t j) { return static_cast<double>(i) + static_cast<double>(j); }

// A started octave counts in full: 1.5 runs two. With persistence 30 those two give (n0 + 30 x n1)
// / 31, so a persistence above 1 lets the finest octave dominate the mean.
template <typename Sample>
double fractal(double octaves, double persistence, double scale, Sample sample) {
  double total = 0.0;
  double frequency = scale;
  double amplitude = 1.0;
  double weight = 0.0;
  for (int i = 0; i < kMaxOctaves && octaves > i; ++i) {
    total += sample(frequency) * amplitude;
    weight += amplitude;
    amplitude *= persistence;
    frequency *= 2.0;
  }
  // No octave run (or weights that cancel) leaves nothing to average.
  if (weight == 0.0) return 0.0;
  return total / weight;
}

}  // namespace

std::int64_t fastFloor(double v) {
  constexpr double limit = 4611686018427387904.0;  // 2^62
  // Not-a-number fails both comparisons below and would reach the cast, which is undefined for it
  // as for values out of range.
  if (std::isnan(v)) return -1;
  if (v >= limit) return static_cast<std::int64_t>(limit);
  if (v <= -limit) return -static_cast<std::int64_t>(limit) - 1;
  const auto truncated = static_cast<std::int64_t>(v);
  // -2.5 gives -3 as a floor would, but -2.0 gives -3 as well, while 2.0 stays 2.
  return v > 0 ? truncated : truncated - 1;
}

double simplexRaw2d(double x, double y) {
  const double s = (x + y) * kF2;
  const std::int64_t i = fastFloor(x + s);
  const std::int64_t j = fastFloor(y + s);
  const double t = cellSum(i, j) * kG2;
  // The offsets from the cell's first corner, back in unskewed coordinates. The point (0, 0) falls
  // in cell (-1, -1): t is about -0.423, x0 and y0 are about 0.577, and x2 and y2 come out near 0,
  // so the point sits on the cell's last corner.
  const double x0 = x - (static_cast<double>(i) - t);
  const double y0 = y - (static_cast<double>(j) - t);
  // The middle corner lies one step along the axis with the larger offset; a tie steps along y.
  const int i1 = x0 > y0 ? 1 : 0;
  const int j1 = x0 > y0 ? 0 : 1;
  const double x1 = x0 - i1 + kG2;
  const double y1 = y0 - j1 + kG2;
  const double x2 = x0 - 1.0 + 2.0 * kG2;
  const double y2 = y0 - 1.0 + 2.0 * kG2;
  const std::int64_t ii = i & 255;
  const std::int64_t jj = j & 255;
  // The steps added here must match those in the offsets above. A step past 255 runs into the
  // table's second copy, so the far corner of cell 255 gets the same gradient as the near corner
  // of cell 256.
  const int g0 = perm[ii + perm[jj]] % 12;
  const int g1 = perm[ii + i1 + perm[jj + j1]] % 12;
  const int g2 = perm[ii + 1 + perm[jj + 1]] % 12;
  return 70.0 * (contribution2(0.5, g0, x0, y0) + contribution2(0.5, g1, x1, y1) + contribution2(0.5, g2, x2, y2));
}

double simplexRaw3d(double x, double y, double z) {
  const double s = (x + y + z) / 3.0;
  const std::int64_t i = fastFloor(x + s);
  const std::int64_t j = fastFloor(y + s);
  const std::int64_t k = fastFloor(z + s);
  const double t = (cellSum(i, j) + static_cast<double>(k)) / 6.0;
  const double x0 = x - (static_cast<double>(i) - t);
  const double y0 = y - (static_cast<double>(j) - t);
  const double z0 = z - (static_cast<double>(k) - t);
  int i1, j1, k1, i2, j2, k2;
  // Ranks the offsets: the first step goes along the largest, the second adds the next largest.
  // Offsets (0.2, 0.5, 0.3) step along y, then along y and z.
  if (x0 >= y0) {
    if (y0 >= z0) {
      i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
    } else if (x0 >= z0) {
      i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 0, k2 = 1;
    } else {
      i1 = 0, j1 = 0, k1 = 1, i2 = 1, j2 = 0, k2 = 1;
    }
  } else {
    if (y0 < z0) {
      i1 = 0, j1 = 0, k1 = 1, i2 = 0, j2 = 1, k2 = 1;
    } else if (x0 < z0) {
      i1 = 0, j1 = 1, k1 = 0, i2 = 0, j2 = 1, k2 = 1;
    } else {
      i1 = 0, j1 = 1, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
    }
  }
  // Each step along a grid axis adds 1/6 to all three offsets when unskewed, hence 1/6 after one
  // step, 1/3 after two and 1/2 after three.
  const double x1 = x0 - i1 + 1.0 / 6.0, y1 = y0 - j1 + 1.0 / 6.0, z1 = z0 - k1 + 1.0 / 6.0;
  const double x2 = x0 - i2 + 1.0 / 3.0, y2 = y0 - j2 + 1.0 / 3.0, z2 = z0 - k2 + 1.0 / 3.0;
  const double x3 = x0 - 1.0 + 0.5, y3 = y0 - 1.0 + 0.5, z3 = z0 - 1.0 + 0.5;
  const std::int64_t ii = i & 255;
  const std::int64_t jj = j & 255;
  const std::int64_t kk = k & 255;
  const int g0 = perm[ii + perm[jj + perm[kk]]] % 12;
  const int g1 = perm[ii + i1 + perm[jj + j1 + perm[kk + k1]]] % 12;
  const int g2 = perm[ii + i2 + perm[jj + j2 + perm[kk + k2]]] % 12;
  const int g3 = perm[ii + 1 + perm[jj + 1 + perm[kk + 1]]] % 12;
  return 32.0 * (contribution3(0.5, g0, x0, y0, z0) + contribution3(0.6, g1, x1, y1, z1) +
                 contribution3(0.6, g2, x2, y2, z2) + contribution3(0.6, g3, x3, y3, z3));
}

bool isSavedOctaveCountInRange(double octaves) {
  return std::isfinite(octaves) && octaves >= 0.0 && octaves <= kMaxSavedOctaves;
}

// Not-a-number fails every comparison and infinity exceeds the maximum, so neither needs a test of
// its own. Negative values are judged by size: -30 passes, 0.0005 does not.
bool isSavedPersistenceInRange(double persistence) {
  const double size = std::fabs(persistence);
  return persistence == 0.0 || (size >= kMinSavedPersistence && size <= kMaxSavedPersistence);
}

bool isSavedScaleInRange(double scale) { return std::isfinite(scale) && std::fabs(scale) <= kMaxSavedScale; }

double simplexNoise2d(double octaves, double persistence, double scale, double x, double y) {
  return fractal(octaves, persistence, scale, [&](double f) { return simplexRaw2d(x * f, y * f); });
}

double simplexNoise3d(double octaves, double persistence, double scale, double x, double y, double z) {
  return fractal(octaves, persistence, scale, [&](double f) { return simplexRaw3d(x * f, y * f, z * f); });
}

}  // namespace grelk
