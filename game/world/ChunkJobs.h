#pragma once
// The rules behind the chunk jobs, as plain functions of chunk indices and
// numbers: which chunks an edit reaches, which level of detail a chunk shows,
// which chunks the player needs, which are too far, and how far the loaded
// region reaches per island column. The jobs themselves run on the chunk
// helper's worker (GridChunkHelper); these rules run anywhere.
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/math/ChunkCoordinates.h"

namespace grelk {

using framework::ChunkIndex;
using framework::Vector4d;

// How far the loaded region reaches from the player's chunk, in chunks.
struct LoadingExtent {
  std::int32_t x = 2;
  std::int32_t y = 2;
  std::int32_t z = 2;
  bool operator==(const LoadingExtent& o) const { return x == o.x && y == o.y && z == o.z; }
};

// The extent for the player's chunk column: the region widens along x as
// the islands grow larger further out.
LoadingExtent loadingExtentFor(std::int32_t column);

// The two mesh nodes a chunk shows (level-of-detail codes 1, 2, 4, 8; 0 for
// none).
struct LayerChoice {
  int first = 1;
  int second = 0;
  bool operator==(const LayerChoice& o) const { return first == o.first && second == o.second; }
};

// dx^2 + dy^2 + dz^2 between two chunk indices, computed without overflow
// (each difference is clamped far beyond any loading extent).
std::int64_t squaredChunkDistance(const ChunkIndex& a, const ChunkIndex& b);

// The layers for a chunk at squared chunk distance d from the player's chunk.
LayerChoice levelOfDetailFor(std::int64_t d);

// Chunks around the edited chunk that a crater of this radius reaches:
// 2 below 9, 3 from 9, 4 from 18, and so on, at most kMaxCraterReach (the
// largest blast in the game reaches 2; a wild radius from a message must not
// make one edit walk and re-mesh thousands of chunks).
constexpr int kMaxCraterReach = 6;
int craterReach(double factor);
// A crater asked for by a message is dug only with a finite radius at a
// finite centre.
bool isDiggableCrater(double factor, const framework::GrelkVector<4, double, 0>& centre);

// The three terrain edits of messages 179, 180 and 181.
enum class TerrainEdit { Crater, Carve, Fill };
constexpr int kCarveReach = 1;
constexpr int kFillReach = 1;

// The chunks around segment s that the player needs and `isLoaded` says are
// missing, nearest first. x runs from s.x - ex + 1 to s.x + ex - 1, y and z
// over s -/+ ey and s -/+ ez, both ends included.
std::vector<ChunkIndex> missingChunksAround(const ChunkIndex& s, const LoadingExtent& extent,
                                            const std::function<bool(const ChunkIndex&)>& isLoaded);

// A loaded chunk is dropped when it lies farther than the extent's own
// length from the player's chunk.
bool isBeyondExtent(const ChunkIndex& index, const ChunkIndex& s, const LoadingExtent& extent);

// The heights above a point at which the downward surface search starts
// its four chunk layers: two above, one above, the point's own, one below.
constexpr double kSurfaceProbeHeights[4] = {16.0, 8.0, 0.0, -8.0};

// The chunk-index box holding every whole-unit probe point of a bridge
// between a and b (the box of both ends grown by a chunk on every side).
// False when an end is not a finite position.
bool bridgeChunkBox(const Vector4d& a, const Vector4d& b, ChunkIndex& low, ChunkIndex& high);

}  // namespace grelk
