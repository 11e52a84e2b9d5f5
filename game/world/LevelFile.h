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
// a value could not have come from a generator: not finite, or an octave
// count (values 0 and 3) outside 0..kMaxOctaves.
bool decodeLevelFile(const unsigned char* bytes, std::size_t size, TerrainParameterBlock& block);

enum class LevelLoadResult {
  Loaded,   // the generator took the file's parameters
  Missing,  // no file: a new world; write one from the generator
  Damaged,  // unreadable, short or impossible values: logged and kept aside
            // as "level.dat.bad"; the generator keeps its own parameters
};

// Reads the level file into the generator (setParameters).
LevelLoadResult loadLevelFile(const std::string& path, TerraGen& generator);

// Writes the generator's parameters (atomically). False with an "[error] "
// line when the file could not be written; the old file then stays whole.
bool saveLevelFile(const std::string& path, const TerraGen& generator);

}  // namespace grelk
