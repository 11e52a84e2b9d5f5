#include "framework/components/GoComponent.h"

#include "framework/Clock.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/Steering.h"
#include "framework/components/Timing.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace framework::component {

using namespace framework::messages;

namespace {

constexpr double kQuarterTurn = 0.7853981633974483;  // pi / 4
// Nearer than this to where the last push left it, the owner has not moved:
// a body pressed against a slope or a wall trembles by a few ten-thousandths
// and would never count as still if compared exactly.
constexpr double kStillDistance = 0.01;

bool stayed(const Vector4d& a, const Vector4d& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < kStillDistance * kStillDistance;
}

}  // namespace

GoComponent::GoComponent(const std::shared_ptr<Entity>& owner) : AI(owner) {
  const double now = getElapsedSeconds();
  m_LastPushTime = m_TurnTime = m_StuckWatchTime = m_BackOffTime = now;
}

void GoComponent::init() {
  connectWeakly(*this, &GoComponent::onGo);
  connectWeakly(*this, &GoComponent::onOrientation);
}

void GoComponent::onOrientation(const OrientationMessage& message) {
  const Vector4d facing = facingOfOrientation(message.getVector());
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Facing = facing;
}

void GoComponent::onGo(const JourneyMessage& message) {
  enum class Step { Nothing, BackOff, QuarterTurn, Walk, TurnPhase };
  Step step = Step::Nothing;
  bool push = false;
  Vector4d pushVector;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    const double now = getElapsedSeconds();
    if (!m_Turning) {
      // A back-off already under way is not repeated: a push the owner's
      // grip cancels (a robot's feet hold it on level ground) would leave it
      // backing off for good, never turning.
      if (!m_BackingOff && stayed(m_LastPosition, getPosition()) &&
          moreThanMilliseconds(m_StuckWatchTime, now, 5000)) {
        step = Step::BackOff;
        pushVector = m_Facing * -2.0;
        m_BackingOff = true;
        m_BackOffTime = now;
      } else if (m_BackingOff && moreThanMilliseconds(m_BackOffTime, now, 200)) {
        step = Step::QuarterTurn;
        m_TurnTime = now;
        m_Turning = true;
        m_BackingOff = false;
      } else {
        step = Step::Walk;
        if (moreThanMilliseconds(m_LastPushTime, now, 200)) {
          push = true;
          Vector4d d = (message.getEnd() - message.getStart()) / 2.0;
          d.y += message.getHeight();
          pushVector = d.normalize();
          m_LastPushTime = now;
        }
      }
    } else {
      step = Step::TurnPhase;
      if (moreThanMilliseconds(m_LastPushTime, now, 200)) {
        push = true;
        pushVector = Vector4d(2.0 * m_Facing.x, 2.0 * m_Facing.y + 1.0, 2.0 * m_Facing.z, 2.0 * m_Facing.w);
        m_LastPushTime = now;
      }
      if (moreThanMilliseconds(m_TurnTime, now, 1000)) {
        m_Turning = false;
        m_StuckWatchTime = now;
      }
    }
  }
  switch (step) {
    case Step::BackOff:
      sendMessage(VelocityMessage(1.0, pushVector));
      break;
    case Step::QuarterTurn:
      sendMessage(AddRotateMessage(0.0, kQuarterTurn, 0.0));
      break;
    case Step::Walk:
      sendMessage(RotateToMessage(message.getEnd(), false));
      if (push) {
        sendMessage(VelocityMessage(1.0, pushVector));
        // Where the push left the owner: the stuck test compares with it.
        // An owner seen to have moved since the last push starts a new
        // stuck watch: stuck means still for 5 s, not a frame that came
        // before the physics step moved it (after a pause in the walk the
        // old watch would be long over).
        const Vector4d position = getPosition();
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!stayed(m_LastPosition, position)) m_StuckWatchTime = getElapsedSeconds();
        m_LastPosition = position;
      }
      break;
    case Step::TurnPhase:
      if (push) sendMessage(VelocityMessage(1.0, pushVector));
      break;
    case Step::Nothing:
      break;
  }
}

Vector4d GoComponent::getFacing() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Facing;
}

bool GoComponent::isTurning() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Turning;
}

bool GoComponent::isBackingOff() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_BackingOff;
}

}  // namespace framework::component
