#pragma once
// How world positions map to chunks. The world is cut into cubic chunks of
// 8 x 8 x 8 cells; chunk (ix, iy, iz) has its corner at (8 ix, 8 iy, 8 iz).
#include <cstdint>

#include "framework/math/GrelkVector.h"

namespace framework::math {

// Cells along each side of a chunk, and the world units per chunk.
constexpr int kChunkCells = 8;
constexpr double kChunkSize = 8.0;

// The chunk that holds a position: per axis floor((p + 0.5) / 8), computed
// in double. A coordinate that is not a number maps to 0 and one beyond the
// 32-bit range is clamped to it, so a wild position never turns into an
// undefined integer conversion.
ChunkIndex worldToChunkIndex(const Vector4d& position);

// A double truncated toward zero into 32 bits; not a number gives 0 and
// values beyond the range are clamped.
std::int32_t truncateToInt32(double value);

// The corner of a chunk in world units (8 x index, w = 0).
Vector4d chunkCorner(const ChunkIndex& index);

}  // namespace framework::math
