#pragma once
// The binary chunk file "<x>_<y>_<z>.chunk": the voxel layers of a chunk
// that was changed. Little-endian, no padding:
//
//   offset 0   '*' (0x2A)
//   1, 2, 3    cells x, y, z: 8, 8, 8
//   4          ready (0 or 1)
//   5..8       layer present (0 or 1): terrain, second, block, lower
//   9..12      reserved, 0
//   13...      each present layer in that order: a density layer is 729
//              doubles (5832 bytes, the sample values, index 81x + 9y + z);
//              the block layer 512 signed bytes (index 64x + 8y + z; a type
//              is stored as its low 8 bits and read back sign-extended)
//
// A terrain-only file is therefore 13 + 5832 = 5845 bytes. Sample positions
// are not stored; the chunk recomputes them.
//
// The file is untrusted on reading: anything that is not exactly such a file
// (short, long, wrong magic or counts, a flag other than 0 or 1) is damaged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/GridStructure.h"

namespace grelk {

constexpr std::size_t kChunkFileHeaderSize = 13;
constexpr std::size_t kDensityLayerBytes = 8 * kSampleCount;  // 5832
constexpr std::size_t kBlockLayerBytes = kBlockCount;         // 512
constexpr std::size_t kLargestChunkFile = kChunkFileHeaderSize + 3 * kDensityLayerBytes + kBlockLayerBytes;
constexpr unsigned char kChunkFileMagic = '*';

// The layers of a chunk as the file holds them: values only.
struct ChunkFileContents {
  bool ready = false;
  bool hasTerrain = false;
  bool hasSecond = false;
  bool hasBlocks = false;
  bool hasLower = false;
  std::vector<double> terrain;        // 729 values when present
  std::vector<double> second;         // 729
  std::vector<std::int32_t> blocks;   // 512 types, sign-extended bytes
  std::vector<double> lower;          // 729
};

// The file image of a chunk; a null layer is absent.
std::vector<unsigned char> encodeChunkFile(bool ready, const DensityLayer* terrain, const DensityLayer* second,
                                           const BlockStructure* blocks, const DensityLayer* lower);

// Decodes a file image; on failure returns false and says why in reason
// (for the log) and leaves contents empty.
bool decodeChunkFile(const unsigned char* bytes, std::size_t size, ChunkFileContents& contents,
                     std::string& reason);

enum class ChunkFileLoad {
  Loaded,   // contents hold the file's layers
  Missing,  // no file: the chunk is generated
  Damaged,  // logged and kept aside as "<name>.bad": the chunk is generated
};

ChunkFileLoad loadChunkFile(const std::string& path, ChunkFileContents& contents);

// Writes a file image through a temporary file and a rename. With
// syncFolder false the caller syncs the folder once for a batch. False with
// an "[error] " line on failure; an old file then stays whole.
bool writeChunkFile(const std::string& path, const std::vector<unsigned char>& image, bool syncFolder = true);

}  // namespace grelk
