#include "game/weapons/explosions/ExplosionTiming.h"

#include <cmath>

namespace grelk {

const ExplosionFrameTable& explosionFrameTable() {
  // Built on first use (thread-safe), read only afterwards.
  static const ExplosionFrameTable table = [] {
    ExplosionFrameTable t{};
    for (int k = 0; k < kSpriteSheetFrames; ++k) {
      t[std::size_t(k)] = {float(k % kSpriteSheetSide) / kSpriteSheetSide,
                           float(k / kSpriteSheetSide) / kSpriteSheetSide};
    }
    return t;
  }();
  return table;
}

std::int64_t elapsedMilliseconds(double startSeconds, double nowSeconds) {
  const double ms = std::trunc((nowSeconds - startSeconds) * 1000.0);
  // A clock reading that is not a number counts as no time passed.
  if (!std::isfinite(ms)) return 0;
  return std::int64_t(ms);
}

int explosionFrameAt(std::int64_t elapsedMs, double durationMs) {
  if (!(durationMs > 0.0) || elapsedMs < 0 || double(elapsedMs) >= durationMs) return -1;
  const int frame = int(std::trunc(double(elapsedMs) / durationMs * double(kSpriteSheetFrames)));
  return frame < kSpriteSheetFrames ? frame : kSpriteSheetFrames - 1;
}

bool explosionStartsMoving(std::int64_t elapsedMs, double durationMs, bool isSmoke) {
  return isSmoke || double(elapsedMs) > durationMs * 0.5;
}

// A duration that is not a number ends at once instead of never.
bool explosionHasEnded(std::int64_t elapsedMs, double durationMs) { return !(double(elapsedMs) <= durationMs); }

double craterFactorForRadius(double radius) { return radius < 1.0 ? 2.0 : radius * 2.0; }

}  // namespace grelk
