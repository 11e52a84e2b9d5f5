/*
 * Converts a chunk's voxel layers to a byte image and back, and decides whether a file on disk can
 * be used. The image has presence flags but no offsets, so encoder and decoder must walk the
 * layers in the same order: terrain, second, blocks, lower. Loading reads a bounded number of
 * bytes and decodes them; the caller gets either complete contents or empty ones, never a part.
 */
#include "game/world/ChunkFile.h"

#include "framework/platform/Logging.h"
#include "framework/data/FileWrite.h"
#include "game/world/ByteOrder.h"
#include "game/world/DamagedFile.h"

namespace grelk {

namespace {

// Only w is written. In a layer that starts at byte 13, sample 2 fills bytes 29 to 36.
void appendDensityLayer(std::vector<unsigned char>& out, const DensityLayer& layer) {
  const std::size_t start = out.size();
  out.resize(start + kDensityLayerBytes);
  for (int i = 0; i < kSampleCount; ++i) storeDoubleLE(out.data() + start + 8 * i, layer[i].w);
}

// Only types from -128 to 127 survive a round trip: -1 is stored as 255 and comes back as -1, but
// 200 comes back as -56.
void appendBlockLayer(std::vector<unsigned char>& out, const BlockStructure& layer) {
  for (int i = 0; i < kBlockCount; ++i) out.push_back(static_cast<unsigned char>(layer[i].type & 0xFF));
}

// Reads 5832 bytes without a check of its own; decodeChunkFile has compared the total length
// before calling it.
std::vector<double> readDensityValues(const unsigned char* bytes) {
  std::vector<double> values(kSampleCount);
  for (int i = 0; i < kSampleCount; ++i) values[i] = loadDoubleLE(bytes + 8 * i);
  return values;
}

std::vector<std::int32_t> readBlockTypes(const unsigned char* bytes) {
  std::vector<std::int32_t> types(kBlockCount);
  // Going through a signed byte restores negative types; a plain unsigned byte would turn -1 into
  // 255.
  for (int i = 0; i < kBlockCount; ++i) types[i] = static_cast<std::int8_t>(bytes[i]);
  return types;
}

}  // namespace

std::vector<unsigned char> encodeChunkFile(bool ready, const DensityLayer* terrain, const DensityLayer* second,
                                           const BlockStructure* blocks, const DensityLayer* lower) {
  std::vector<unsigned char> out;
  out.reserve(kLargestChunkFile);
  out.push_back(kChunkFileMagic);
  for (int i = 0; i < 3; ++i) out.push_back(static_cast<unsigned char>(framework::math::kChunkCells));
  out.push_back(ready ? 1 : 0);
  out.push_back(terrain ? 1 : 0);
  out.push_back(second ? 1 : 0);
  out.push_back(blocks ? 1 : 0);
  out.push_back(lower ? 1 : 0);
  // The reserved bytes bring the header to 13, where the decoder expects the first layer.
  for (int i = 0; i < 4; ++i) out.push_back(0);
  if (terrain) appendDensityLayer(out, *terrain);
  if (second) appendDensityLayer(out, *second);
  if (blocks) appendBlockLayer(out, *blocks);
  if (lower) appendDensityLayer(out, *lower);
  return out;
}

bool decodeChunkFile(const unsigned char* bytes, std::size_t size, ChunkFileContents& contents,
                     std::string& reason) {
  contents = ChunkFileContents();
  // Must come before any byte is read; an empty file can arrive as a null pointer with size 0.
  if (bytes == nullptr || size < kChunkFileHeaderSize) {
    reason = "shorter than its header";
    return false;
  }
  if (bytes[0] != kChunkFileMagic) {
    reason = "wrong magic";
    return false;
  }
  if (bytes[1] != framework::math::kChunkCells || bytes[2] != framework::math::kChunkCells || bytes[3] != framework::math::kChunkCells) {
    reason = "cell counts are not 8";
    return false;
  }
  // The flags are counted below to work out the length, so each must be exactly 0 or 1.
  for (std::size_t i = 4; i <= 8; ++i) {
    if (bytes[i] > 1) {
      reason = "a flag is neither 0 nor 1";
      return false;
    }
  }
  ChunkFileContents decoded;
  decoded.ready = bytes[4] == 1;
  decoded.hasTerrain = bytes[5] == 1;
  decoded.hasSecond = bytes[6] == 1;
  decoded.hasBlocks = bytes[7] == 1;
  decoded.hasLower = bytes[8] == 1;
  // Each flag counts as 0 or 1: terrain and blocks together give 13 + 5832 + 512 = 6357 bytes.
  const std::size_t expected = kChunkFileHeaderSize +
                               kDensityLayerBytes * (decoded.hasTerrain + decoded.hasSecond + decoded.hasLower) +
                               kBlockLayerBytes * decoded.hasBlocks;
  // The length is checked before any layer is allocated.
  if (size != expected) {
    reason = "holds " + std::to_string(size) + " bytes where its layers need " + std::to_string(expected);
    return false;
  }
  const unsigned char* at = bytes + kChunkFileHeaderSize;
  if (decoded.hasTerrain) {
    decoded.terrain = readDensityValues(at);
    at += kDensityLayerBytes;
  }
  if (decoded.hasSecond) {
    decoded.second = readDensityValues(at);
    at += kDensityLayerBytes;
  }
  if (decoded.hasBlocks) {
    decoded.blocks = readBlockTypes(at);
    at += kBlockLayerBytes;
  }
  if (decoded.hasLower) decoded.lower = readDensityValues(at);
  // Handed over only once everything is read, so a failure above leaves the caller's contents
  // empty.
  contents = std::move(decoded);
  return true;
}

ChunkFileLoad loadChunkFile(const std::string& path, ChunkFileContents& contents) {
  contents = ChunkFileContents();
  std::vector<unsigned char> bytes;
  bool tooLong = false;
  // The limit is the size with all four layers, 13 + 3 x 5832 + 512 = 18021 bytes, so no valid
  // file exceeds it.
  const FileReadResult read = readFileBounded(path, kLargestChunkFile, bytes, &tooLong);
  // A missing file is the normal case for an unchanged chunk: nothing is logged or set aside.
  if (read == FileReadResult::Missing) return ChunkFileLoad::Missing;
  std::string reason;
  // A file that exists but cannot be read takes the same path as a damaged one.
  if (read == FileReadResult::Failed) {
    reason = "cannot be read";
  } else if (tooLong) {
    reason = "longer than any chunk file";
  } else if (decodeChunkFile(bytes.data(), bytes.size(), contents, reason)) {
    return ChunkFileLoad::Loaded;
  }
  GRELK_ERROR("Damaged chunk file " << path << ": " << reason << "; the terrain is generated again");
  setAsideDamagedFile(path);
  return ChunkFileLoad::Damaged;
}

bool writeChunkFile(const std::string& path, const std::vector<unsigned char>& image, bool syncFolder) {
  return framework::data::writeFileAtomically(path, image.data(), image.size(), syncFolder);
}

}  // namespace grelk
