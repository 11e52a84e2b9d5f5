#pragma once
// "level.dat": the terrain generator's parameter block of one world.
// Exactly 100 bytes: six little-endian doubles (48 bytes), then 52 zero
// bytes that readers ignore. A world whose generator has no parameters
// stores 100 zero bytes.
#include <array>
#include <cstddef>
#include <string>

#include "game/world/TerraGen.h"

namespace grelk {

constexpr std::size_t kLevelFileSize = 100;

std::array<unsigned char, kLevelFileSize> encodeLevelFile(const TerrainParameterBlock& block);

// Decodes the first 48 bytes. False when fewer than 100 bytes are given or
// a value is not finite: no generator ever wrote such a file.
bool decodeLevelFile(const unsigned char* bytes, std::size_t size, TerrainParameterBlock& block);

enum class LevelLoadResult {
  Loaded,     // the generator took the file's parameters
  Corrected,  // it took them but for values out of range, which kept the
              // generator's own; the file should be written again so that
              // the world keeps its terrain on the next start
  Missing,    // no file: a new world; write one from the generator
  Damaged,    // unreadable, short or not finite: logged and kept aside as
              // "level.dat.bad"; the generator keeps its own parameters
};

// The ranges a saved value must lie in (octave counts, values 0 and 3;
// persistences, 1 and 4; scales, 2 and 5), as SimplexNoise.h sets them for
// a saved world. Zero is in range: a generator without parameters stores it.
bool isLevelValueInRange(int index, double value);

// Hands a decoded block to the generator. A value out of range keeps the
// generator's own, with a "[warn ] " line naming the file; the result is
// then Corrected, else Loaded.
LevelLoadResult applyLevelParameters(const TerrainParameterBlock& block, TerraGen& generator,
                                     const std::string& path);

// Reads the level file into the generator (decode, then applyLevelParameters).
LevelLoadResult loadLevelFile(const std::string& path, TerraGen& generator);

// Writes the generator's parameters (atomically). False with an "[error] "
// line when the file could not be written; the old file then stays whole.
bool saveLevelFile(const std::string& path, const TerraGen& generator);

}  // namespace grelk
