/*
 * Roaming is a loop of probe and answer: an orientation notice stores the facing and raises the
 * ready flag, update claims the flag and sends a ray request through the Processing, and the
 * result handler either pushes the owner on or stops and turns it.
 */
#include "framework/components/WanderComponent.h"

#include "framework/Clock.h"
#include "framework/LifecycleHooks.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/Steering.h"
#include "framework/components/Timing.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/platform/Random.h"

namespace framework::component {

using namespace framework::messages;

namespace {

constexpr double kEighthTurn = 0.39269908169872414;  // pi / 8

}  // namespace

WanderComponent::WanderComponent(const std::shared_ptr<Entity>& owner)
    : AI(owner), m_LastProbeTime(getElapsedSeconds()) {}

void WanderComponent::init() {
  connectWeakly(*this, &WanderComponent::onOrientation);
  connectWeakly(*this, &WanderComponent::onRaycastResult);
}

void WanderComponent::onOrientation(const OrientationMessage& message) {
  const Vector4d facing = facingOfOrientation(message.getVector());
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Facing = facing;
  }
  // Raised after the facing is stored, so an update that claims the flag reads a facing at least
  // as new as this notice.
  m_Ready.store(true);
}

void WanderComponent::update() {
  // The time is tested before the flag is claimed, so a frame that comes too early leaves a
  // waiting notice in place.
  const double now = getElapsedSeconds();
  // The flag is cleared by the same step that claims it, so a notice that
  // arrives while the probe goes out asks for the next probe.
  if (moreThanMilliseconds(m_LastProbeTime.load(), now, 200) && m_Ready.exchange(false)) {
    const Vector4d position = getPosition();
    const Vector4d ahead = position + getFacing() * 3;
    // An owner at (0, 10, 0) facing +z probes at x 0, z 3, from y 12 down to y 8; a tilted facing
    // does not shift these heights.
    const Vector4d from(ahead.x, position.y + 2.0, ahead.z, ahead.w);
    const Vector4d to(ahead.x, position.y - 2.0, ahead.z, ahead.w);
    sendToProcessing(RaycastDataMessage(from, to, getOwner(), kProbeKind));
    m_LastProbeTime.store(now);
  }
  if (platform::random() % 1000 == 0) turnRandomly();
}

void WanderComponent::onRaycastResult(const RaycastResultMessage& message) {
  std::shared_ptr<Entity> owner = getOwner();
  if (!owner || owner->getStage() != LifecycleHooks::Started || message.getKind() != kProbeKind) return;
  const std::shared_ptr<Entity> requester = message.getEntity();
  if (!requester || requester->getKey() != owner->getKey()) return;
  const Vector4d point = message.getPoint();
  bool walkOn;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Compared before the old point is overwritten. A miss keeps the old point, so hitting it
    // again afterwards still counts as blocked.
    walkOn = message.isHit() && !samePlace(point, m_LastHitPoint);
    if (message.isHit()) m_LastHitPoint = point;
  }
  if (walkOn) {
    Vector4d d = (point - owner->getPosition()) / 2.0;
    // The lift comes after the halving, so it weighs more: an offset of (0, 0, 3) becomes (0, 1,
    // 1.5), about (0, 0.55, 0.83) once normalized.
    d.y += 1.0;
    sendMessage(VelocityMessage(1.0, d.normalize()));
  } else {
    sendMessage(VelocityMessage(0.0, Vector4d()));
    turnRandomly();
  }
}

void WanderComponent::turnRandomly() {
  // Adding 1 rules out a turn of zero; k = 4 gives pi / 2.
  const int k = platform::random() % 8 + 1;
  sendMessage(AddRotateMessage(0.0, k * kEighthTurn, 0.0));
}

Vector4d WanderComponent::getFacing() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Facing;
}

Vector4d WanderComponent::getLastHitPoint() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_LastHitPoint;
}

}  // namespace framework::component
