#pragma once
// The fixed-size voxel arrays of one chunk.
//
// A GridStructure holds SX x SY x SZ elements describing a chunk of
// CX x CY x CZ cells, stored z fastest, then y, then x: element (x, y, z) is
// at (x * SY + y) * SZ + z. The offset places element (0, 0, 0) relative to
// the chunk corner.
//
// Two kinds exist:
//   DensityLayer    9 x 9 x 9 samples, one at each cell corner: position in
//                   x, y, z and the density in w (<= 0 solid, > 0 air)
//   BlockStructure  8 x 8 x 8 cells of one block type each (0 empty)
#include <array>
#include <cstdint>

#include "framework/math/GrelkVector.h"
#include "framework/math/ChunkCoordinates.h"

namespace grelk {

using framework::ChunkIndex;
using framework::Vector4d;

// A cell or sample coordinate inside a chunk (x, y, z, 0).
using CellIndex = framework::GrelkVector<4, std::int32_t, 10>;

template <typename T, int SX, int SY, int SZ, int CX, int CY, int CZ>
class GridStructure {
 public:
  static constexpr int kSizeX = SX;
  static constexpr int kSizeY = SY;
  static constexpr int kSizeZ = SZ;
  static constexpr int kElementCount = SX * SY * SZ;

  explicit GridStructure(const ChunkIndex& chunkIndex) : m_ChunkIndex(chunkIndex) {}
  GridStructure(const ChunkIndex& chunkIndex, const Vector4d& offset)
      : m_ChunkIndex(chunkIndex), m_Offset(offset) {}
  virtual ~GridStructure() = default;

  static constexpr int indexOf(int x, int y, int z) { return (x * SY + y) * SZ + z; }
  static constexpr bool contains(const CellIndex& cell) {
    return cell.x >= 0 && cell.x < SX && cell.y >= 0 && cell.y < SY && cell.z >= 0 && cell.z < SZ;
  }

  T& at(int x, int y, int z) { return m_Elements[indexOf(x, y, z)]; }
  const T& at(int x, int y, int z) const { return m_Elements[indexOf(x, y, z)]; }
  T& at(const CellIndex& c) { return at(c.x, c.y, c.z); }
  const T& at(const CellIndex& c) const { return at(c.x, c.y, c.z); }
  T& operator[](int index) { return m_Elements[index]; }
  const T& operator[](int index) const { return m_Elements[index]; }
  T* data() { return m_Elements.data(); }
  const T* data() const { return m_Elements.data(); }

  const ChunkIndex& getChunkIndex() const { return m_ChunkIndex; }
  void setChunkIndex(const ChunkIndex& chunkIndex) { m_ChunkIndex = chunkIndex; }
  const Vector4d& getOffset() const { return m_Offset; }

  // The local element nearest to a position (density layers) or the cell
  // containing it (block layer): per axis the position less the chunk
  // corner and the offset, plus 0.5, truncated toward zero. Not range
  // checked: test with contains() before touching the element.
  CellIndex cellIndexOf(const Vector4d& position) const {
    const Vector4d corner = framework::math::chunkCorner(m_ChunkIndex);
    return CellIndex(framework::math::truncateToInt32(position.x - corner.x - m_Offset.x + 0.5),
                     framework::math::truncateToInt32(position.y - corner.y - m_Offset.y + 0.5),
                     framework::math::truncateToInt32(position.z - corner.z - m_Offset.z + 0.5), 0);
  }

  // A local cell as a world cell: local + 8 x chunk index per axis.
  static CellIndex cellToWorld(const CellIndex& local, const ChunkIndex& chunkIndex) {
    return CellIndex(worldCoordinate(local.x, chunkIndex.x), worldCoordinate(local.y, chunkIndex.y),
                     worldCoordinate(local.z, chunkIndex.z), 0);
  }

 private:
  static std::int32_t worldCoordinate(std::int32_t local, std::int32_t chunk) {
    // In 64 bits: near the ends of the chunk range 8 x index leaves 32 bits.
    return static_cast<std::int32_t>(std::int64_t{local} + std::int64_t{CX} * chunk);
  }

  std::array<T, kElementCount> m_Elements{};
  ChunkIndex m_ChunkIndex;
  Vector4d m_Offset;
};

// Density samples of one chunk layer (9 per axis, at the cell corners).
using DensityLayer = GridStructure<Vector4d, 9, 9, 9, 8, 8, 8>;
constexpr int kSamplesPerAxis = 9;
constexpr int kSampleCount = DensityLayer::kElementCount;  // 729

// Density convention: <= 0 solid, > 0 air.
constexpr double kAirDensity = 1.0;          // what generation writes for air
constexpr double kFilledDensity = -0.5;      // what a fill edit writes
// Terrain and lower layers put sample (0, 0, 0) half a cell below the corner.
constexpr Vector4d kTerrainLayerOffset{-0.5, -0.5, -0.5, 0.0};

// One block cell: a signed 32-bit block type, 0 empty.
struct GridBlock {
  std::int32_t type = 0;
};

// Block types with a meaning of their own.
constexpr std::int32_t kEmptyBlock = 0;
constexpr std::int32_t kPermanentBlock = 7;  // cannot be removed

class BlockStructure : public GridStructure<GridBlock, 8, 8, 8, 8, 8, 8> {
 public:
  using GridStructure::GridStructure;
};
constexpr int kBlockCount = BlockStructure::kElementCount;  // 512

}  // namespace grelk
