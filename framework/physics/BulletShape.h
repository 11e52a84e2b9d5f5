#pragma once
// The physics component of the engine layer: one rigid body of the physics
// engine, driven by messages.
//
// Threads. The body is read and written on the physics worker only (the
// Physics container's worker, the thread that steps the world). Every
// handler that touches the body hands its work there with a copy of the
// message and a shared pointer to the shape: at once when the message is
// sent on that thread, queued otherwise, so a queued task never outlives its
// shape and never overlaps a step. The body's facing is published after each
// change, so getDirection answers on any thread.
//
// Life: the factory builds the shape around a new body; init makes the
// user data and the 26 subscriptions and freezes a dynamic body until the
// terrain chunks under it are ready; start and activation send 121 (into the
// world), deactivation 122 (out of it), stop 125 (destroy, once). The Physics
// container destroys the body; from then on nothing touches it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include <btBulletDynamicsCommon.h>

#include "framework/math/GrelkVector.h"
#include "framework/SeqLocked.h"
#include "framework/PhysicsComponent.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/physics/Constraint.h"

class btTriangleMesh;

namespace framework::bullet {

class BulletUtils;
class BulletConstraint;

class BulletShape : public component::PhysicsComponent, public Shape<btRigidBody> {
 public:
  using Vector = GrelkVector<4, double, 0>;

  // Takes ownership of the body (with its motion state and collision shape)
  // and of the triangle mesh, which may be null.
  BulletShape(btRigidBody* body, const std::shared_ptr<BulletUtils>& utils, btTriangleMesh* triangleMesh,
              int collisionGroup, int collisionMask);
  ~BulletShape() override;

  // Component slots.
  void init() override;
  void start() override;
  void update() override;
  void stop() override;
  void onActivate() override;
  void onDeactivate() override;
  bool save(const std::string& prefix, std::shared_ptr<data::DataMap>& map) override;
  bool load(const std::string& prefix, std::shared_ptr<data::DataMap>& map) override;

  // Physics-component operations; any thread.
  Vector getDirection() override;
  Vector getEulerRotation() override;
  void handleRotateToMessage(const messages::RotateToMessage& message) override;
  void keepAwake() override;

  int getCollisionGroup() const { return m_CollisionGroup; }
  int getCollisionMask() const { return m_CollisionMask; }
  std::shared_ptr<BulletUtils> getUtils() const { return m_Utils; }

  // The freeze until the chunks under the body are ready, and the polling.
  void waitForChunk();
  void stopWaitingForChunk();
  void requestChunk();
  bool isWaitingForChunk() const;
  void turnTo(const messages::RotateToMessage& message);

  // Message handlers (wired in init).
  void handlePositionMessage(const messages::PositionMessage& message);
  void handleTeleportMessage(const messages::PlaceBodyMessage& message);
  void handleVelocityMessage(const messages::VelocityMessage& message);
  void handleAngularFactorMessage(const messages::AngularFactorMessage& message);
  void handleWalkMessage(const messages::WalkMoveMessage& message);
  void handlePushMessage(const messages::PushMessage& message);
  void handleFrictionMessage(const messages::FrictionMessage& message);
  void handleLiftPushMessage(const messages::LiftPushMessage& message);
  void handleDoRaycastMessage(const messages::DoRaycastMessage& message);
  void handleSetQuaternionMessage(const messages::SetQuaternionMessage& message);
  void handleAddRotateMessage(const messages::AddRotateMessage& message);
  void handleAddRotatePlayerMessage(const messages::AddRotatePlayerMessage& message);
  void handleActivateMessage(const messages::ReleasedMessage& message);
  void handlePickedUpMessage(const messages::PickedUpMessage& message);
  void handleDeactivateMessage(const messages::DeactivateBodyMessage& message);
  void handleInWaterMessage(const messages::EnteredWaterMessage& message);
  void handleOutOfWaterMessage(const messages::LeftWaterMessage& message);
  void handleUnregisterMessage(const messages::UnregisterBodyMessage& message);
  void handleGravityMessage(const messages::GravityMessage& message);
  void handleMassMessage(const messages::MassMessage& message);
  void handleFlyMessage(const messages::FlyMoveMessage& message);
  void handleForceMessage(const messages::ForceMessage& message);
  void handleImpulseMessage(const messages::ImpulseMessage& message);
  void handleAddVelocityMessage(const messages::AddVelocityMessage& message);
  void handleChunkReadyMessage(const messages::ChunkIsReadyMessage& message);
  void handleChunkExistsMessage(const messages::ChunkExistsMessage& message);

  // --- The Physics container's side; physics worker only. ---
  bool isBodyDestroyed() const { return m_BodyDestroyed.load(); }
  // Marks the body as gone; true for the first call only.
  bool markBodyDestroyed() { return !m_BodyDestroyed.exchange(true); }
  bool isInWorld() const { return m_InWorld; }
  void setInWorld(bool inWorld) {
    m_InWorld = inWorld;
    if (inWorld) m_WorldTookBody = true;
  }
  std::list<std::shared_ptr<BulletConstraint>>& constraints() { return m_Constraints; }
  // Re-reads the static and kinematic bits (after a mass change).
  void refreshBodyKind();
  bool isStaticOrKinematic() const { return m_StaticOrKinematic.load(); }
  // The place the container's last report gave the entity.
  void noteReported(const Vector& position) {
    m_LastReported = position;
    m_Reported = true;
  }
  // Publishes the body's current rotation for readers on other threads.
  void publishRotation();
  bool isOnPhysicsThread() const;

  // Runs work on the body on the physics worker, holding the shape alive; at
  // once when already there, and on the calling thread once that worker has
  // ended. The work is skipped once the body is destroyed.
  void onPhysicsThread(std::function<void(BulletShape&)> work);
  // The same without the destroyed test (for the component's own state).
  void runOnPhysicsThread(std::function<void(BulletShape&)> work);
  // A step of rejoining the simulation: as runOnPhysicsThread, except that
  // on the physics thread it waits in the queue behind a leave that another
  // thread asked for and that has not run yet. Run ahead of it, the leave
  // would take the woken body out of the world for good.
  void rejoinOnPhysicsThread(std::function<void(BulletShape&)> work);

 private:
  struct Rotation {
    double x, y, z, w;
  };

  std::shared_ptr<BulletShape> self();
  // Physics worker, after the stop: a body that no world ever took is freed
  // here (no Physics container knows it, so none will).
  void releaseUnclaimedBody();
  void sendThroughProcessing(const messages::Message_base& message);
  // Body operations; physics worker only.
  void setVelocity(const btVector3& velocity);
  btVector3 limitedVelocity() const;
  void wake();
  void placeAt(const btVector3& origin);
  void placeWith(const btQuaternion& rotation);
  Vector directionFromBody() const;
  Vector eulerOf(const btQuaternion& q) const;
  void pushBy(const Vector& push, bool lift);

  const std::shared_ptr<BulletUtils> m_Utils;
  const std::shared_ptr<Worker> m_Worker;
  btTriangleMesh* m_TriangleMesh;
  const int m_CollisionGroup;
  const int m_CollisionMask;

  std::atomic<bool> m_BodyDestroyed{false};
  std::atomic<bool> m_Stopped{false};
  std::atomic<bool> m_StaticOrKinematic{false};
  // Placements asked from threads other than the physics worker, counted so
  // that only the latest one re-announces its place (see
  // handlePositionMessage).
  std::atomic<std::uint64_t> m_Placements{0};

  // Physics worker only.
  bool m_InWorld = false;
  bool m_WorldTookBody = false;  // added to a world at least once
  Vector m_PushVector;
  btQuaternion m_Orientation{0, 0, 0, 1};
  double m_Pitch = 0.0;
  float m_VelocityFactor = 1.0f;
  Vector m_LastReported;
  bool m_Reported = false;
  std::list<std::shared_ptr<BulletConstraint>> m_Constraints;

  // The rotation last published by the physics worker.
  SeqLocked<Rotation> m_PublishedRotation{Rotation{0, 0, 0, 1}};

  // The chunk wait, shared by the entity's thread and the chunk answers.
  // Leaves asked from another thread whose steps still wait in the physics
  // thread's queue (the body's removal is queued before them).
  std::atomic<int> m_QueuedLeaves{0};
  mutable std::mutex m_WaitLock;
  bool m_WaitingForChunk = false;
  int m_RestoreActivationState = 0;
  double m_LastChunkRequest = 0.0;
  bool m_ChunkHereReady = false;
  bool m_ChunkBelowReady = false;
  // Taken in hand (10) until let go (119): the chunk answers do not bring
  // the body back meanwhile, or a held item would fall out of the hand and
  // stand in its holder's view ray. A body frozen for its terrain (120 alone,
  // as a loaded player's) still comes back when the chunks are ready.
  std::atomic<bool> m_InHand{false};
};

// Deletes a body that is in no world, with its motion state, user data and
// collision shape (in that order).
void deleteBodyAndParts(btRigidBody* body);

}  // namespace framework::bullet
