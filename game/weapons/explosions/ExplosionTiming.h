#pragma once
// The explosion's rules as plain functions of elapsed time and size: which
// sprite-sheet cell shows, when the explosion starts to drift, when it ends,
// and how wide a crater it digs. Elapsed times are whole milliseconds
// (truncated towards zero) since the explosion's start.
#include <array>
#include <cstdint>
#include <utility>

namespace grelk {

// Cells per row and per column of an explosion sprite sheet.
constexpr int kSpriteSheetSide = 8;
constexpr int kSpriteSheetFrames = kSpriteSheetSide * kSpriteSheetSide;
constexpr float kSpriteCellSize = 1.0f / kSpriteSheetSide;

// Entry k: the (u, v) corner of cell k, row by row.
using ExplosionFrameTable = std::array<std::pair<float, float>, kSpriteSheetFrames>;
const ExplosionFrameTable& explosionFrameTable();

// Whole milliseconds from start to now, truncated.
std::int64_t elapsedMilliseconds(double startSeconds, double nowSeconds);
// The sprite cell shown after elapsed ms of an explosion lasting duration
// ms, or -1 when none shows (before the start or from the end on).
int explosionFrameAt(std::int64_t elapsedMs, double durationMs);
// The explosion gets its drifting body once more than half its duration has
// passed (a smoke sprite at once).
bool explosionStartsMoving(std::int64_t elapsedMs, double durationMs, bool isSmoke);
// It ends once more than its duration has passed.
bool explosionHasEnded(std::int64_t elapsedMs, double durationMs);
// The crater a blast of this radius digs: twice the radius, never below 2.
double craterFactorForRadius(double radius);

// The ghost sphere of a blast lives this long (strictly more ends it).
constexpr std::int64_t kGhostLifeMs = 500;
// A particle burst lasts this long, whatever its creator asked.
constexpr double kParticleBurstMs = 300.0;

}  // namespace grelk
