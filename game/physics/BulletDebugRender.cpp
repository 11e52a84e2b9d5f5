/*
 * Passes debug lines drawn through Bullet on to one process-wide sink, which can be set, replaced
 * or removed with null at any time. Without a sink, lines are dropped.
 */
#include "game/physics/BulletDebugRender.h"

#include <mutex>

#include "game/physics/DebugLineSink.h"

namespace grelk {
namespace {

std::mutex& sinkLock() {
  static std::mutex lock;
  return lock;
}

// Callers must hold sinkLock() while they use the returned reference.
std::shared_ptr<DebugLineSink>& sinkSlot() {
  static std::shared_ptr<DebugLineSink> slot;
  return slot;
}

framework::Vector4d toVector(const btVector3& v) {
  return framework::Vector4d(v.x(), v.y(), v.z(), 0.0);
}

}  // namespace

void setDebugLineSink(std::shared_ptr<DebugLineSink> sink) {
  std::lock_guard<std::mutex> guard(sinkLock());
  sinkSlot() = std::move(sink);
}

std::shared_ptr<DebugLineSink> getDebugLineSink() {
  std::lock_guard<std::mutex> guard(sinkLock());
  return sinkSlot();
}

void BulletDebugRender::drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                                 const btVector3& /*toColor*/) {
  // Holding its own reference keeps the sink alive through the draw even if another thread
  // replaces it, and the lock is already released by then.
  std::shared_ptr<DebugLineSink> sink = getDebugLineSink();
  if (!sink) return;
  LineColour colour;
  // The line gets one colour, the start's.
  colour.red = fromColor.x();
  colour.green = fromColor.y();
  colour.blue = fromColor.z();
  sink->draw3DLine(toVector(from), toVector(to), colour);
}

void BulletDebugRender::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
  drawLine(from, to, color, color);
}

}  // namespace grelk
