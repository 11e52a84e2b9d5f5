#pragma once
// The shape functions of the islands: the density of one sample (<= 0
// terrain, > 0 air) from the island's middle, size and noise parameters.
// Pure functions; safe on any thread.
#include <cstdint>

#include "framework/math/ChunkCoordinates.h"

namespace grelk {

using framework::Vector4d;

enum class IslandShape {
  Default,  // numbers 0 and 8 to 15 (16 takes the generator's shape)
  Random,   // the small random islands
  One,      // the start island with its chamber
  Two,      // four columns
  Three,    // one column
  Four,
  Five,     // floating platforms
  Six,      // with a cave below
  Seven,    // a steeper cone
};

// What a shape reads of its island.
struct IslandShapeParameters {
  Vector4d middle;
  double size = 0.0;
  double octaves = 1.0;
  double persistence = 10.0;
  double scale = 0.02;
};

// The shape of an island by its number and random flag.
IslandShape islandShapeFor(std::int32_t number, bool random);

// The density of the shape at the sample position (x, y, z).
double islandShapeDensity(IslandShape shape, const IslandShapeParameters& island, const Vector4d& p);

// The ranges a shape parameter must lie in to be taken from a file or a
// setter: the ranges of a saved world's noise (SimplexNoise.h), the octave
// count from 1 (fewer runs no octave and leaves a shape without its noise),
// the persistence and scale not 0.
bool isUsableOctaveCount(double octaves);
bool isUsablePersistence(double persistence);
bool isUsableScale(double scale);

}  // namespace grelk
