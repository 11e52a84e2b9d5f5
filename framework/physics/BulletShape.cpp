// The engine wrapper's body component: life cycle, chunk wait and the
// hand-over of body work to the physics worker. The message handlers that
// move and turn the body are in BulletShapeHandlers.cpp.
#include "framework/physics/BulletShape.h"

#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/physics/BulletConstraint.h"
#include "framework/physics/BulletUtils.h"
#include "framework/physics/EulerAngles.h"
#include "framework/physics/Userpointer.h"
#include "framework/math/ChunkCoordinates.h"

namespace framework::bullet {

namespace {

// One chunk height: the chunk below the body is asked for at this offset.
constexpr double kChunkBelowOffset = 8.0;
// A waiting body asks for its chunks at most once in this many seconds.
constexpr double kChunkRequestInterval = 1.0;

bool sameChunk(const ChunkIndex& a, const ChunkIndex& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

void deleteBodyAndParts(btRigidBody* body) {
  if (!body) return;
  auto* userData = static_cast<Userpointer*>(body->getUserPointer());
  body->setUserPointer(nullptr);
  delete body->getMotionState();
  btCollisionShape* shape = body->getCollisionShape();
  delete body;
  delete shape;
  // Last: it may hold the final reference to the component that owns the
  // body, whose destructor then runs with the body already gone.
  delete userData;
}

BulletShape::BulletShape(btRigidBody* body, const std::shared_ptr<BulletUtils>& utils, btTriangleMesh* triangleMesh,
                         int collisionGroup, int collisionMask)
    : Shape<btRigidBody>(body),
      m_Utils(utils),
      m_Worker(utils ? utils->getWorker() : nullptr),
      m_TriangleMesh(triangleMesh),
      m_CollisionGroup(collisionGroup),
      m_CollisionMask(collisionMask) {
  // Nobody else knows the body yet, so it may be read here.
  if (m_Body) {
    m_StaticOrKinematic.store(m_Body->isStaticOrKinematicObject());
    publishRotation();
  }
}

BulletShape::~BulletShape() {
  m_Constraints.clear();
  if (m_BodyDestroyed.load()) {
    // The container destroyed the body and its collision shape; the mesh
    // that shape was built on is no longer used.
    delete m_TriangleMesh;
    return;
  }
  // A body that never reached a world (or has left it) belongs to nobody
  // else. One still in a world is left to the world's owner. Like every
  // other deleter, the destructor frees the body only when it wins the mark.
  if (m_Body && !m_Body->getBroadphaseHandle() && markBodyDestroyed()) {
    deleteBodyAndParts(m_Body);
    delete m_TriangleMesh;
  }
}

std::shared_ptr<BulletShape> BulletShape::self() {
  return std::static_pointer_cast<BulletShape>(shared_from_this());
}

bool BulletShape::isOnPhysicsThread() const { return !m_Worker || m_Worker->isCurrentThread(); }

// Once the physics worker has ended it refuses work: nothing else steps the
// world or touches the body then, so the work runs on the calling thread
// instead (a body made while the World stops is freed that way).
void BulletShape::onPhysicsThread(std::function<void(BulletShape&)> work) {
  runOnPhysicsThread([work = std::move(work)](BulletShape& shape) {
    if (!shape.isBodyDestroyed()) work(shape);
  });
}

void BulletShape::runOnPhysicsThread(std::function<void(BulletShape&)> work) {
  std::shared_ptr<BulletShape> keep = self();
  auto task = [keep, work = std::move(work)] { work(*keep); };
  if (isOnPhysicsThread() || !m_Worker->post(task)) task();
}

void BulletShape::rejoinOnPhysicsThread(std::function<void(BulletShape&)> work) {
  if (!isOnPhysicsThread() || m_QueuedLeaves.load() == 0) {
    onPhysicsThread(std::move(work));
    return;
  }
  std::shared_ptr<BulletShape> keep = self();
  auto task = [keep, work = std::move(work)] {
    if (!keep->isBodyDestroyed()) work(*keep);
  };
  if (!m_Worker->post(task)) task();
}

void BulletShape::sendThroughProcessing(const messages::Message_base& message) { sendToProcessing(message); }

void BulletShape::refreshBodyKind() {
  if (!m_BodyDestroyed.load()) m_StaticOrKinematic.store(m_Body->isStaticOrKinematicObject());
}

void BulletShape::publishRotation() {
  if (m_BodyDestroyed.load()) return;
  const btQuaternion q = m_Body->getWorldTransform().getRotation();
  m_PublishedRotation.store(Rotation{q.x(), q.y(), q.z(), q.w()});
}

// --- Component slots -------------------------------------------------------

void BulletShape::init() {
  std::shared_ptr<BulletShape> me = self();
  onPhysicsThread([me](BulletShape& shape) {
    if (!shape.m_Body->getUserPointer()) shape.m_Body->setUserPointer(new Userpointer(me));
  });
  if (!m_StaticOrKinematic.load()) waitForChunk();

  using namespace messages;
  connect<PositionMessage>([me](const PositionMessage& m) { me->handlePositionMessage(m); });
  connect<PlaceBodyMessage>([me](const PlaceBodyMessage& m) { me->handleTeleportMessage(m); });
  connect<VelocityMessage>([me](const VelocityMessage& m) { me->handleVelocityMessage(m); });
  connect<AngularFactorMessage>([me](const AngularFactorMessage& m) { me->handleAngularFactorMessage(m); });
  connect<WalkMoveMessage>([me](const WalkMoveMessage& m) { me->handleWalkMessage(m); });
  connect<PushMessage>([me](const PushMessage& m) { me->handlePushMessage(m); });
  connect<FrictionMessage>([me](const FrictionMessage& m) { me->handleFrictionMessage(m); });
  connect<LiftPushMessage>([me](const LiftPushMessage& m) { me->handleLiftPushMessage(m); });
  connect<DoRaycastMessage>([me](const DoRaycastMessage& m) { me->handleDoRaycastMessage(m); });
  connect<SetQuaternionMessage>([me](const SetQuaternionMessage& m) { me->handleSetQuaternionMessage(m); });
  connect<AddRotateMessage>([me](const AddRotateMessage& m) { me->handleAddRotateMessage(m); });
  connect<AddRotatePlayerMessage>([me](const AddRotatePlayerMessage& m) { me->handleAddRotatePlayerMessage(m); });
  connect<RotateToMessage>([me](const RotateToMessage& m) {
    static_cast<component::PhysicsComponent&>(*me).handleRotateToMessage(m);
  });
  connect<ReleasedMessage>([me](const ReleasedMessage& m) { me->handleActivateMessage(m); });
  connect<PickedUpMessage>([me](const PickedUpMessage& m) { me->handlePickedUpMessage(m); });
  connect<DeactivateBodyMessage>(
      [me](const DeactivateBodyMessage& m) { me->handleDeactivateMessage(m); });
  connect<EnteredWaterMessage>([me](const EnteredWaterMessage& m) { me->handleInWaterMessage(m); });
  connect<LeftWaterMessage>(
      [me](const LeftWaterMessage& m) { me->handleOutOfWaterMessage(m); });
  connect<UnregisterBodyMessage>(
      [me](const UnregisterBodyMessage& m) { me->handleUnregisterMessage(m); });
  connect<GravityMessage>([me](const GravityMessage& m) { me->handleGravityMessage(m); });
  connect<MassMessage>([me](const MassMessage& m) { me->handleMassMessage(m); });
  connect<FlyMoveMessage>([me](const FlyMoveMessage& m) { me->handleFlyMessage(m); });
  connect<ForceMessage>([me](const ForceMessage& m) { me->handleForceMessage(m); });
  connect<ImpulseMessage>([me](const ImpulseMessage& m) { me->handleImpulseMessage(m); });
  connect<AddVelocityMessage>([me](const AddVelocityMessage& m) { me->handleAddVelocityMessage(m); });
  connectToProcessing<ChunkIsReadyMessage>(
      [me](const ChunkIsReadyMessage& m) { me->handleChunkReadyMessage(m); });
  connectToProcessing<ChunkExistsMessage>([me](const ChunkExistsMessage& m) { me->handleChunkExistsMessage(m); });
}

void BulletShape::start() {
  sendThroughProcessing(messages::AddShapeMessage(self()));
}

void BulletShape::update() {
  std::shared_ptr<Entity> owner = getOwner();
  const double now = getElapsedSeconds();
  bool ask = false;
  {
    std::lock_guard<std::mutex> lock(m_WaitLock);
    ask = m_WaitingForChunk && now > m_LastChunkRequest + kChunkRequestInterval;
  }
  if (!ask) return;
  requestChunk();
  std::lock_guard<std::mutex> lock(m_WaitLock);
  m_LastChunkRequest = now;
}

void BulletShape::stop() {
  if (m_Stopped.exchange(true)) return;
  sendThroughProcessing(messages::RemoveShapeMessage(self()));
  // The unregister message frees the body only when a Physics container
  // hears it and knows the body. A shape started after the containers
  // stopped listening (the World is stopping) was never added anywhere; its
  // body's user data would then hold the shape, and through it the
  // processing, for ever. Queued behind the init and any registration still
  // waiting on the physics worker.
  onPhysicsThread([](BulletShape& shape) { shape.releaseUnclaimedBody(); });
}

void BulletShape::releaseUnclaimedBody() {
  // A body some world holds by other means is left to that world's owner.
  if (m_WorldTookBody || !m_Body || m_Body->getBroadphaseHandle() || !markBodyDestroyed()) return;
  deleteBodyAndParts(m_Body);  // its user data may hold the last reference
}

void BulletShape::onActivate() {
  stopWaitingForChunk();
  if (m_BodyDestroyed.load()) return;
  if (isOnPhysicsThread() && m_QueuedLeaves.load() > 0) {
    rejoinOnPhysicsThread([](BulletShape& shape) { shape.sendThroughProcessing(messages::AddShapeMessage(shape.self())); });
    return;
  }
  sendThroughProcessing(messages::AddShapeMessage(self()));
}

void BulletShape::onDeactivate() {
  // Asked from another thread, the removal and the wait's step are queued on
  // the physics thread; counted until they have run (a marker behind them).
  const bool queued = !isOnPhysicsThread();
  if (queued) ++m_QueuedLeaves;
  if (!m_BodyDestroyed.load()) {
    sendThroughProcessing(messages::RemoveBodyMessage(self()));
  }
  waitForChunk();
  if (queued) runOnPhysicsThread([](BulletShape& shape) { --shape.m_QueuedLeaves; });
}

bool BulletShape::save(const std::string&, std::shared_ptr<data::DataMap>&) { return false; }
bool BulletShape::load(const std::string&, std::shared_ptr<data::DataMap>&) { return false; }

// --- Chunk wait --------------------------------------------------------------

void BulletShape::waitForChunk() {
  if (m_BodyDestroyed.load() || m_StaticOrKinematic.load()) return;
  {
    std::lock_guard<std::mutex> lock(m_WaitLock);
    if (m_WaitingForChunk) return;
    m_ChunkHereReady = false;
    m_ChunkBelowReady = false;
    m_WaitingForChunk = true;
    m_LastChunkRequest = getElapsedSeconds();
  }
  onPhysicsThread([](BulletShape& shape) {
    if (shape.m_Body->isStaticOrKinematicObject()) return;
    shape.m_Body->forceActivationState(DISABLE_SIMULATION);
  });
}

void BulletShape::stopWaitingForChunk() {
  int restore = 0;
  {
    std::lock_guard<std::mutex> lock(m_WaitLock);
    if (!m_WaitingForChunk) return;
    m_WaitingForChunk = false;
    restore = m_RestoreActivationState;
  }
  rejoinOnPhysicsThread([restore](BulletShape& shape) {
    shape.m_Body->forceActivationState(restore);
    shape.m_Body->activate(true);
  });
}

bool BulletShape::isWaitingForChunk() const {
  std::lock_guard<std::mutex> lock(m_WaitLock);
  return m_WaitingForChunk;
}

void BulletShape::requestChunk() {
  std::shared_ptr<Entity> owner = getOwner();
  if (!owner) return;
  const Vector here = owner->getPosition();
  const Vector below = here - Vector(0.0, kChunkBelowOffset, 0.0, 0.0);
  // The answers may arrive inside these sends, so the flags are read afresh
  // before each pair and no lock is held while sending.
  auto ready = [this](bool& flag) {
    std::lock_guard<std::mutex> lock(m_WaitLock);
    return flag;
  };
  auto ask = [this](const Vector& position) {
    const ChunkIndex index = framework::math::worldToChunkIndex(position);
    sendThroughProcessing(messages::IsChunkReadyMessage(index));
    sendThroughProcessing(messages::DoesChunkExistMessage(index));
  };
  if (!ready(m_ChunkHereReady)) ask(here);
  if (!ready(m_ChunkBelowReady)) ask(below);
}

void BulletShape::handleChunkReadyMessage(const messages::ChunkIsReadyMessage& message) {
  std::shared_ptr<Entity> owner = getOwner();
  if (!owner) return;
  const Vector here = owner->getPosition();
  const ChunkIndex hereIndex = framework::math::worldToChunkIndex(here);
  const ChunkIndex belowIndex = framework::math::worldToChunkIndex(here - Vector(0.0, kChunkBelowOffset, 0.0, 0.0));
  const ChunkIndex answer = message.getIndex();
  bool both = false;
  {
    std::lock_guard<std::mutex> lock(m_WaitLock);
    if (sameChunk(answer, hereIndex)) m_ChunkHereReady = true;
    if (sameChunk(answer, belowIndex)) m_ChunkBelowReady = true;
    both = m_ChunkHereReady && m_ChunkBelowReady;
  }
  if (both && !m_InHand.load()) activate();
}

void BulletShape::handleChunkExistsMessage(const messages::ChunkExistsMessage& /*message*/) {
  // The grid's existence answers change nothing here.
  std::shared_ptr<Entity> owner = getOwner();
}

// --- Facing -----------------------------------------------------------------

BulletShape::Vector BulletShape::eulerOf(const btQuaternion& q) const {
  return quaternionToEulerDegrees(q.x(), q.y(), q.z(), q.w());
}

namespace {

BulletShape::Vector facingFromEuler(const BulletShape::Vector& euler) {
  BulletShape::Vector direction = euler.rotateByEulerDegrees(BulletShape::Vector(0.0, 0.0, 1.0, 0.0)).normalize();
  direction.w = 0.0;
  return direction;
}

}  // namespace

BulletShape::Vector BulletShape::directionFromBody() const {
  return facingFromEuler(eulerOf(m_Body->getWorldTransform().getRotation()));
}

BulletShape::Vector BulletShape::getDirection() {
  if (isOnPhysicsThread() && !m_BodyDestroyed.load()) return directionFromBody();
  return facingFromEuler(getEulerRotation());
}

BulletShape::Vector BulletShape::getEulerRotation() {
  if (isOnPhysicsThread() && !m_BodyDestroyed.load()) return eulerOf(m_Body->getWorldTransform().getRotation());
  const Rotation r = m_PublishedRotation.load();
  return quaternionToEulerDegrees(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z),
                                  static_cast<float>(r.w));
}

void BulletShape::keepAwake() {
  onPhysicsThread([](BulletShape& shape) { shape.m_Body->forceActivationState(DISABLE_DEACTIVATION); });
}

}  // namespace framework::bullet
