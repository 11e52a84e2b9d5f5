/*
 * Maps positions to chunk indices, axis by axis through one floor-and-clamp helper, and indices
 * back to corners.
 */
#include "framework/math/ChunkCoordinates.h"

#include <cmath>
#include <limits>

namespace framework::math {

namespace {

// Chunk 0 covers -0.5 up to 7.5. Floor must precede truncation: -0.6 gives floor(-0.0125) = -1,
// not 0.
std::int32_t chunkCoordinate(double p) { return truncateToInt32(std::floor((p + 0.5) / kChunkSize)); }

}  // namespace

std::int32_t truncateToInt32(double value) {
  // NaN fails both range comparisons below, so it must return before the cast.
  if (std::isnan(value)) return 0;
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  if (value <= lowest) return std::numeric_limits<std::int32_t>::min();
  if (value >= highest) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

ChunkIndex worldToChunkIndex(const Vector4d& position) {
  return ChunkIndex(chunkCoordinate(position.x), chunkCoordinate(position.y),
                    chunkCoordinate(position.z), 0);
}

Vector4d chunkCorner(const ChunkIndex& index) {
  return Vector4d(kChunkSize * index.x, kChunkSize * index.y, kChunkSize * index.z, 0.0);
}

}  // namespace framework::math
