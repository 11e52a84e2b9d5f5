#pragma once
// The game's own simplex noise, in two and three dimensions, and its fractal
// sums. The terrain generators and the island shapes sample it. Pure
// functions over constant tables; safe on any thread.
#include <cstdint>

namespace grelk {

// v truncated toward zero when v > 0, else truncated minus 1 (so 0.0 gives
// -1). Part of the noise: it decides the cell of points on whole numbers.
// Values beyond +-2^62 are clamped and not-a-number gives -1.
std::int64_t fastFloor(double v);

// Raw simplex noise, roughly in [-1, 1].
double simplexRaw2d(double x, double y);
double simplexRaw3d(double x, double y, double z);

// The most octaves a fractal sum runs: more add nothing a double can hold,
// and a wild octave count must not stall the generator.
constexpr int kMaxOctaves = 64;

// The parameters a saved world may hand the noise. Worlds draw octave counts
// of 1 to 2, persistences of 10 to 60 and scales of 0.001 to 0.04; the
// ranges leave room for tuned worlds while every sample stays a finite
// number and a chunk stays quick to make. The loaders of "level.dat" and
// "islands.dat" keep their drawn value, with a "[warn ] " line, for a saved
// value outside them.
constexpr double kMaxSavedOctaves = 8.0;
constexpr double kMinSavedPersistence = 0.001;  // terrain heights divide by it
constexpr double kMaxSavedPersistence = 1000.0;
constexpr double kMaxSavedScale = 1.0;
// Finite and 0 to kMaxSavedOctaves.
bool isSavedOctaveCountInRange(double octaves);
// 0, or kMinSavedPersistence to kMaxSavedPersistence either side of 0.
bool isSavedPersistenceInRange(double persistence);
// Finite and at most kMaxSavedScale either side of 0.
bool isSavedScaleInRange(double scale);

// Fractal sums: octave i (while octaves > i) samples the raw noise at
// coordinates x scale x 2^i with amplitude persistence^i; the result is the
// weighted mean. 1.0 runs one octave, anything in (1, 2] two. A count that
// runs no octave (0, negative, not a number) gives 0.
double simplexNoise2d(double octaves, double persistence, double scale, double x, double y);
double simplexNoise3d(double octaves, double persistence, double scale, double x, double y, double z);

}  // namespace grelk
