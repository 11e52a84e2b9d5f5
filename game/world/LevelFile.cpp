/*
 * Moves the terrain generator's six parameters between the generator and a fixed-size file.
 * Loading reads the bytes, decodes them and then checks each value's range before the generator
 * sees any of them. Unreadable or undecodable bytes set the file aside and leave the generator
 * untouched, whereas a value out of range costs only that value.
 */
#include "game/world/LevelFile.h"

#include <cmath>
#include <vector>

#include "framework/platform/Logging.h"
#include "framework/data/FileWrite.h"
#include "game/world/ByteOrder.h"
#include "game/world/DamagedFile.h"
#include "game/world/SimplexNoise.h"

namespace grelk {

std::array<unsigned char, kLevelFileSize> encodeLevelFile(const TerrainParameterBlock& block) {
  // The empty braces zero the whole array, which supplies the padding after the six doubles.
  std::array<unsigned char, kLevelFileSize> bytes{};
  for (int i = 0; i < 6; ++i) storeDoubleLE(bytes.data() + 8 * i, block.values[i]);
  return bytes;
}

bool decodeLevelFile(const unsigned char* bytes, std::size_t size, TerrainParameterBlock& block) {
  if (bytes == nullptr || size < kLevelFileSize) return false;
  // Decoding goes into a local block, so the caller's block is unchanged when a later value turns
  // out not to be finite.
  TerrainParameterBlock decoded;
  for (int i = 0; i < 6; ++i) {
    decoded.values[i] = loadDoubleLE(bytes + 8 * i);
    if (!std::isfinite(decoded.values[i])) return false;
  }
  block = decoded;
  return true;
}

bool isLevelValueInRange(int index, double value) {
  // The 2D and 3D triples share one order, so index 4 gives 1 and is checked as a persistence,
  // just like index 1.
  switch (index % 3) {
    case 0: return isSavedOctaveCountInRange(value);
    case 1: return isSavedPersistenceInRange(value);
    default: return isSavedScaleInRange(value);
  }
}

LevelLoadResult applyLevelParameters(const TerrainParameterBlock& block, TerraGen& generator,
                                     const std::string& path) {
  static const char* const kNames[6] = {"octave2d", "persistence2d", "scale2d",
                                        "octave3d", "persistence3d", "scale3d"};
  TerrainParameterBlock taken;
  // Starting from the generator's own values means a rejected entry simply stays as it was, and
  // the generator still receives a complete block.
  generator.getParameters(taken);
  LevelLoadResult result = LevelLoadResult::Loaded;
  for (int i = 0; i < 6; ++i) {
    if (isLevelValueInRange(i, block.values[i])) {
      taken.values[i] = block.values[i];
      continue;
    }
    GRELK_WARN("Level file " << path << ": " << kNames[i] << " " << block.values[i]
                             << " is out of range; the generator keeps " << taken.values[i]);
    result = LevelLoadResult::Corrected;
  }
  generator.setParameters(taken);
  return result;
}

LevelLoadResult loadLevelFile(const std::string& path, TerraGen& generator) {
  std::vector<unsigned char> bytes;
  const FileReadResult read = readFileBounded(path, kLevelFileSize, bytes);
  if (read == FileReadResult::Missing) return LevelLoadResult::Missing;
  TerrainParameterBlock block;
  // The read result is tested first, so bytes from a failed read are never decoded.
  if (read == FileReadResult::Failed || !decodeLevelFile(bytes.data(), bytes.size(), block)) {
    GRELK_ERROR("Damaged level file " << path << ", the world keeps new terrain parameters");
    setAsideDamagedFile(path);
    return LevelLoadResult::Damaged;
  }
  return applyLevelParameters(block, generator, path);
}

bool saveLevelFile(const std::string& path, const TerraGen& generator) {
  TerrainParameterBlock block;
  generator.getParameters(block);
  const auto bytes = encodeLevelFile(block);
  return framework::data::writeFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace grelk
