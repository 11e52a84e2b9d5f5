// What each body message does to the rigid body. Every handler that reads or
// writes the body runs its work on the physics worker (at once when the
// message is sent there); the rest act on the sender's thread.
#include <algorithm>
#include <cmath>

#include "framework/Entity.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "framework/physics/BulletShape.h"
#include "framework/physics/EulerAngles.h"

namespace framework::bullet {

namespace {

using Vector = BulletShape::Vector;

constexpr double kPi = 3.14159265358979323846;
// The view pitch stops just short of straight up and straight down.
constexpr double kPitchLimit = kPi / 2.0 - 0.01;
constexpr double kDegreesPerRadian = 180.0 / kPi;
// How far the player's orientation may lean off a turn about the vertical
// (quaternion x and z) for its look angles to be read straight from its
// yaw and pitch.
constexpr float kUprightTolerance = 1e-4f;
constexpr double kTurnCosineLimit = 0.999999;
constexpr double kTurnDegenerate = 1e-9;
// Gravity under water, and the factor that slows velocity requests there.
constexpr float kWaterGravity = -1.0f;
constexpr float kWaterVelocityFactor = 0.4f;
constexpr float kWorldGravity = -10.0f;
// A falling or fast-rising body first gets this upward speed from a lift.
constexpr double kLiftSpeed = 2.0;

btVector3 toBullet(const Vector& v) {
  return btVector3(static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z));
}

Vector fromBullet(const btVector3& v) { return Vector(v.x(), v.y(), v.z(), 0.0); }

// The walking and flying direction: the facing f and its left-hand side
// (f x up) weighted by the inputs, plus the vertical inputs; at most length
// 1, then times the speed input.
Vector movementVector(const messages::MoveInput& input, const Vector& facing) {
  const Vector f = facing.normalize();
  Vector v = f * (input.forward - input.backward) + Vector(-f.z, 0.0, f.x, 0.0) * (input.left - input.right) +
             Vector(0.0, input.up - input.down, 0.0, 0.0);
  if (v.lengthSquared() > 1.0) v = v.normalize();
  return v * input.speed;
}

}  // namespace

// --- Body primitives (physics worker) ----------------------------------------

void BulletShape::setVelocity(const btVector3& velocity) { m_Body->setLinearVelocity(velocity); }

btVector3 BulletShape::limitedVelocity() const {
  return toBullet(clampVelocity(fromBullet(m_Body->getLinearVelocity())));
}

void BulletShape::wake() { m_Body->activate(false); }

void BulletShape::placeAt(const btVector3& origin) {
  btTransform transform = m_Body->getWorldTransform();
  transform.setOrigin(origin);
  m_Body->setCenterOfMassTransform(transform);
}

void BulletShape::placeWith(const btQuaternion& rotation) {
  btTransform transform = m_Body->getWorldTransform();
  transform.setRotation(rotation);
  m_Body->setCenterOfMassTransform(transform);
  publishRotation();
}

void BulletShape::pushBy(const Vector& push, bool lift) {
  m_PushVector = push;
  Vector current = fromBullet(limitedVelocity());
  if (lift && (current.y < -0.1 || current.y > kLiftSpeed)) current.y = kLiftSpeed;
  const Vector next = current + clampVelocity(m_PushVector);
  setVelocity(toBullet(next));
  if (!lift) wake();
}

// --- Position and velocity ----------------------------------------------------

void BulletShape::handlePositionMessage(const messages::PositionMessage& message) {
  const Vector position = message.getVector();
  // A placement asked from another thread (a teleport, a respawn) races the
  // report the physics thread may be sending at that moment: read before the
  // move, that report can reach the entity after it and put the entity back.
  // The placement's own step on the physics thread runs after any such
  // report, so where the entity stands where the last report put it
  // instead of at the new place, it announces that place once more. Only
  // the latest placement does, or an older one would undo a newer one.
  const std::uint64_t placement = isOnPhysicsThread() ? 0 : ++m_Placements;
  onPhysicsThread([position, placement](BulletShape& shape) {
    // While the body is simulated the world owns its position; the reports
    // the container sends after each step come back here without effect.
    if (shape.isActive()) return;
    shape.placeAt(toBullet(position));
    if (placement == 0 || placement != shape.m_Placements.load() || shape.isStaticOrKinematic()) return;
    const std::shared_ptr<Entity> owner = shape.getOwner();
    if (!owner) return;
    if (!shape.m_Reported) return;
    // Put back by a report: the entity stands where the last one said.
    const Vector at = owner->getPosition();
    const Vector& reported = shape.m_LastReported;
    if (at.x != reported.x || at.y != reported.y || at.z != reported.z) return;
    if (at.x == position.x && at.y == position.y && at.z == position.z) return;
    shape.sendMessage(messages::PositionMessage(1.0, position));
  });
}

void BulletShape::handleTeleportMessage(const messages::PlaceBodyMessage& message) {
  const Vector position = message.getVector();
  onPhysicsThread([position](BulletShape& shape) { shape.placeAt(toBullet(position)); });
  if (std::shared_ptr<Entity> owner = getOwner()) {
    owner->sendMessage(messages::PositionMessage(message.getFactor(), message.getVector()));
  }
}

void BulletShape::handleVelocityMessage(const messages::VelocityMessage& message) {
  const Vector scaled = message.getScaledVector();
  onPhysicsThread([scaled](BulletShape& shape) {
    const Vector velocity = clampVelocity(scaled * static_cast<double>(shape.m_VelocityFactor));
    shape.setVelocity(toBullet(velocity));
    shape.wake();
  });
}

void BulletShape::handleAngularFactorMessage(const messages::AngularFactorMessage& message) {
  const Vector factor = message.getVector();
  onPhysicsThread([factor](BulletShape& shape) { shape.m_Body->setAngularFactor(toBullet(factor)); });
}

void BulletShape::handleWalkMessage(const messages::WalkMoveMessage& message) {
  const messages::MoveInput input = message.getInput();
  const double walkFactor = message.getTargetSpeed();
  const bool onGround = message.isStanding();
  onPhysicsThread([input, walkFactor, onGround](BulletShape& shape) {
    const Vector move = movementVector(input, shape.directionFromBody()) * walkFactor;
    const Vector current = fromBullet(shape.m_Body->getLinearVelocity());
    Vector next(move.x, current.y, move.z, 0.0);
    if (!onGround) {
      // Air steering turns the horizontal motion but never speeds it up.
      const Vector target = move + Vector(current.x, 0.0, current.z, 0.0);
      const double horizontal = std::sqrt(current.x * current.x + current.z * current.z);
      double x = target.x;
      double z = target.z;
      if (target.lengthSquared() > horizontal * horizontal) {
        const double scale = horizontal / target.length();
        x *= scale;
        z *= scale;
      }
      next = Vector(x, current.y, z, 0.0);
    }
    shape.setVelocity(toBullet(clampVelocity(next)));
    shape.wake();
  });
}

void BulletShape::handlePushMessage(const messages::PushMessage& message) {
  const Vector push = message.getVector();
  onPhysicsThread([push](BulletShape& shape) { shape.pushBy(push, false); });
}

void BulletShape::handleFrictionMessage(const messages::FrictionMessage& message) {
  const double friction = message.getFactor();
  onPhysicsThread([friction](BulletShape& shape) { shape.m_Body->setFriction(static_cast<btScalar>(friction)); });
}

void BulletShape::handleLiftPushMessage(const messages::LiftPushMessage& message) {
  const Vector push = message.getVector();
  onPhysicsThread([push](BulletShape& shape) { shape.pushBy(push, true); });
}

void BulletShape::handleFlyMessage(const messages::FlyMoveMessage& message) {
  const messages::MoveInput input = message.getInput();
  const double flySpeed = message.getSpeed();
  const double flyAcceleration = message.getTimeStep();
  onPhysicsThread([input, flySpeed, flyAcceleration](BulletShape& shape) {
    const Vector wanted = movementVector(input, shape.directionFromBody()) * flySpeed;
    const double limit = wanted.length();
    Vector next = fromBullet(shape.m_Body->getLinearVelocity()) + wanted * (2.0 * flyAcceleration);
    const double length = next.length();
    // Never faster than the requested speed; with no input the body hovers.
    if (length > limit) next = length > 0.0 ? next * (limit / length) : next;
    shape.setVelocity(toBullet(next));
    shape.wake();
  });
}

void BulletShape::handleForceMessage(const messages::ForceMessage& message) {
  const Vector force = message.getScaledVector();
  onPhysicsThread([force](BulletShape& shape) { shape.m_Body->applyCentralForce(toBullet(force)); });
}

void BulletShape::handleImpulseMessage(const messages::ImpulseMessage& message) {
  const Vector impulse = message.getScaledVector();
  onPhysicsThread([impulse](BulletShape& shape) { shape.m_Body->applyCentralImpulse(toBullet(impulse)); });
}

void BulletShape::handleAddVelocityMessage(const messages::AddVelocityMessage& message) {
  const Vector added = message.getScaledVector();
  onPhysicsThread([added](BulletShape& shape) {
    shape.setVelocity(shape.m_Body->getLinearVelocity() + toBullet(added));
  });
}

void BulletShape::handleGravityMessage(const messages::GravityMessage& message) {
  const Vector gravity = message.getScaledVector();
  onPhysicsThread([gravity](BulletShape& shape) { shape.m_Body->setGravity(toBullet(gravity)); });
}

void BulletShape::handleInWaterMessage(const messages::EnteredWaterMessage& /*message*/) {
  onPhysicsThread([](BulletShape& shape) {
    shape.m_Body->setGravity(btVector3(0.0f, kWaterGravity, 0.0f));
    shape.m_VelocityFactor = kWaterVelocityFactor;
  });
}

void BulletShape::handleOutOfWaterMessage(const messages::LeftWaterMessage& /*message*/) {
  onPhysicsThread([](BulletShape& shape) {
    shape.m_Body->setGravity(btVector3(0.0f, kWorldGravity, 0.0f));
    shape.m_VelocityFactor = 1.0f;
  });
}

// --- Rotation -------------------------------------------------------------------

void BulletShape::handleSetQuaternionMessage(const messages::SetQuaternionMessage& message) {
  const math::GrelkQuaternion q = message.getQuaternion();
  onPhysicsThread([q](BulletShape& shape) {
    const btQuaternion rotation(static_cast<btScalar>(q.x), static_cast<btScalar>(q.y), static_cast<btScalar>(q.z),
                                static_cast<btScalar>(q.w));
    shape.placeWith(rotation);
    shape.m_Orientation = rotation;
    shape.sendMessage(messages::OrientationMessage(1.0, shape.eulerOf(rotation)));
  });
}

void BulletShape::handleAddRotateMessage(const messages::AddRotateMessage& message) {
  const btQuaternion turn(static_cast<btScalar>(message.getX()), static_cast<btScalar>(message.getY()),
                          static_cast<btScalar>(message.getZ()), 1.0f);
  onPhysicsThread([turn](BulletShape& shape) {
    const btQuaternion current = shape.m_Body->getWorldTransform().getRotation();
    const btQuaternion next = turn * current;  // not normalised: the basis conversion does that
    shape.placeWith(next);
    shape.sendMessage(messages::OrientationMessage(1.0, shape.eulerOf(next)));
    if (std::shared_ptr<Entity> owner = shape.getOwner()) {
      owner->setRotation(math::GrelkQuaternion(next.x(), next.y(), next.z(), next.w()));
    }
  });
}

void BulletShape::handleAddRotatePlayerMessage(const messages::AddRotatePlayerMessage& message) {
  const float yaw = static_cast<float>(message.getHorizontal());
  const double pitch = message.getVertical();
  onPhysicsThread([yaw, pitch](BulletShape& shape) {
    const btQuaternion yawTurn(0.0f, std::sin(yaw / 2.0f), 0.0f, std::cos(yaw / 2.0f));
    shape.m_Orientation = shape.m_Orientation * yawTurn;
    shape.placeWith(shape.m_Orientation);
    shape.wake();
    shape.m_Pitch = std::clamp(shape.m_Pitch + pitch, -kPitchLimit, kPitchLimit);
    const btQuaternion& facing = shape.m_Orientation;
    if (std::fabs(facing.x()) < kUprightTolerance && std::fabs(facing.z()) < kUprightTolerance) {
      // An upright body: the look is its yaw, then its pitch. Taken apart
      // from the turned quaternion instead, a yaw near +-90 degrees (the
      // singular point of the angles' order) swallowed the pitch, so the
      // mouse could not look up or down while the player faced along x.
      const double yaw = 2.0 * std::atan2(static_cast<double>(facing.y()), static_cast<double>(facing.w()));
      shape.sendMessage(messages::LookAnglesMessage(
          1.0, Vector(shape.m_Pitch * kDegreesPerRadian, yaw * kDegreesPerRadian, 0.0, 0.0)));
      return;
    }
    const float half = static_cast<float>(shape.m_Pitch) / 2.0f;
    const btQuaternion view = facing * btQuaternion(std::sin(half), 0.0f, 0.0f, std::cos(half));
    shape.sendMessage(messages::LookAnglesMessage(1.0, shape.eulerOf(view)));
  });
}

void BulletShape::handleRotateToMessage(const messages::RotateToMessage& message) {
  const messages::RotateToMessage copy = message;
  onPhysicsThread([copy](BulletShape& shape) { shape.turnTo(copy); });
}

void BulletShape::turnTo(const messages::RotateToMessage& message) {
  std::shared_ptr<Entity> owner = getOwner();
  if (!owner || m_BodyDestroyed.load()) return;
  const Vector toTarget = (message.getTarget() - owner->getPosition()).normalize();
  const Vector facing = eulerOf(m_Orientation).rotateByEulerDegrees(Vector(0.0, 0.0, 1.0, 0.0)).normalize();
  // Only a turn about the vertical axis: the target at the facing's height.
  const Vector level(toTarget.x, facing.y, toTarget.z, 0.0);
  const double e = facing.lengthSquared() * level.lengthSquared();
  double angle = 0.0;
  if (std::fabs(e) > kTurnDegenerate) {
    const double cosine = std::clamp(facing.dot(level) / std::sqrt(e), -kTurnCosineLimit, kTurnCosineLimit);
    angle = std::acos(cosine);
    if (!(facing.cross(level).y > 0.0)) angle = -angle;
  }
  const float half = static_cast<float>(angle) / 2.0f;
  const btQuaternion turn(0.0f, std::sin(half), 0.0f, std::cos(half));
  m_Orientation = turn * m_Orientation;
  placeWith(m_Orientation);
  wake();
  sendMessage(messages::OrientationMessage(1.0, eulerOf(m_Orientation)));
  owner->setRotation(math::GrelkQuaternion(m_Orientation.x(), m_Orientation.y(), m_Orientation.z(),
                                           m_Orientation.w()));
}

// --- Requests ----------------------------------------------------------------------

void BulletShape::handleDoRaycastMessage(const messages::DoRaycastMessage& message) {
  const Vector position = message.getPosition();
  const double length = message.getLength();
  const std::int32_t kind = message.getKind();
  onPhysicsThread([position, length, kind](BulletShape& shape) {
    const Vector facing = shape.directionFromBody();
    const Vector start = position + facing;
    const Vector end = start + facing * (length + 1.0);
    shape.sendThroughProcessing(messages::RaycastDataMessage(start, end, shape.getOwner(), kind));
  });
}

void BulletShape::handleMassMessage(const messages::MassMessage& message) {
  sendThroughProcessing(messages::MassMessagePhysics(message.getMass(), self()));
}

void BulletShape::handleActivateMessage(const messages::ReleasedMessage& /*message*/) {
  m_InHand.store(false);
  runOnPhysicsThread([](BulletShape& shape) { shape.activate(); });
}

void BulletShape::handlePickedUpMessage(const messages::PickedUpMessage& /*message*/) { m_InHand.store(true); }

void BulletShape::handleDeactivateMessage(const messages::DeactivateBodyMessage& /*message*/) {
  runOnPhysicsThread([](BulletShape& shape) { shape.deactivate(); });
}

void BulletShape::handleUnregisterMessage(const messages::UnregisterBodyMessage& /*message*/) {
  runOnPhysicsThread([](BulletShape& shape) {
    if (shape.m_Stopped.exchange(true)) return;
    shape.sendThroughProcessing(messages::RemoveShapeMessage(shape.self()));
  });
}

}  // namespace framework::bullet
