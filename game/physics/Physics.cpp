// The Physics container: its stages, the step and the post-step, and the
// world operations that bodies, constraints and masses reach by message.
// The collision pass is in PhysicsCollisions.cpp, the ray cast in
// PhysicsRaycast.cpp, the subscriptions in PhysicsMessages.cpp.
#include "game/physics/Physics.h"

#include <cmath>
#include <vector>

#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/physics/BulletConstraint.h"
#include "framework/physics/BulletFactory.h"
#include "framework/physics/BulletShape.h"
#include "framework/physics/BulletUtils.h"
#include "framework/physics/EulerAngles.h"
#include "framework/physics/Userpointer.h"
#include "game/entities/SceneType.h"
#include "game/physics/PhysicsGamestate.h"

namespace grelk {

using framework::bullet::BulletConstraint;
using framework::bullet::BulletShape;

namespace {

constexpr btScalar kFixedTimeStep = btScalar(1.0) / btScalar(60.0);
constexpr int kMaxSubSteps = 100;
constexpr btScalar kGravity = -10.0f;

std::shared_ptr<BulletShape> asShape(const Physics::ComponentPtr& component) {
  return std::dynamic_pointer_cast<BulletShape>(component);
}

}  // namespace

Physics::Physics(const std::shared_ptr<framework::Worker>& worker, std::shared_ptr<NetworkWorld> network,
                 std::shared_ptr<framework::Processing> processing)
    : Container("Physics", worker), m_Network(std::move(network)), m_GivenProcessing(std::move(processing)) {
  init.connect([this] { initStage(); });
  stop.connect([this] { stopStage(); });
  destroy.connect([this] { destroyStage(); });
}

Physics::~Physics() {
  m_Network.reset();
  m_Utils.reset();
  m_GivenProcessing.reset();
  // The destroy stage normally ran; if not, nothing can reach the world any
  // more (queued work holds the container weakly), so it is freed here.
  destroyStage();
}

// --- Stages ---------------------------------------------------------------------

void Physics::initStage() {
  std::shared_ptr<framework::Processing> processing = m_GivenProcessing ? m_GivenProcessing : physicsProcessing();
  if (processing) subscribe(*processing);

  m_Broadphase.set(new btDbvtBroadphase());
  btDefaultCollisionConstructionInfo info;
  info.m_persistentManifoldPool = nullptr;
  info.m_collisionAlgorithmPool = nullptr;
  info.m_defaultMaxPersistentManifoldPoolSize = 4096;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
  info.m_customCollisionAlgorithmMaxElementSize = 0;
  info.m_useEpaPenetrationAlgorithm = 1;
  m_CollisionConfiguration.set(new btDefaultCollisionConfiguration(info));
  m_Dispatcher.set(new MyOwnCollisionDispatcher(m_CollisionConfiguration.get()));
  m_Solver.set(new btSequentialImpulseConstraintSolver());
  m_World = new btDiscreteDynamicsWorld(m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(),
                                        m_CollisionConfiguration.get());
  m_World->setDebugDrawer(&m_DebugDrawer);
  m_World->setGravity(btVector3(0, kGravity, 0));

  m_Utils = std::make_shared<framework::bullet::BulletUtils>(m_World, processing, getWorker());
  framework::bullet::setFactoryWorld(m_Utils);
}

void Physics::stopStage() {
  disconnectAll();
  m_Utils.reset();
}

void Physics::destroyStage() {
  if (!m_World) return;
  // Bodies still known are destroyed as if their shapes had unregistered,
  // which also frees the constraints on them; their shapes see the mark.
  std::vector<std::shared_ptr<BulletShape>> known(m_KnownShapes.begin(), m_KnownShapes.end());
  for (const auto& shape : known) {
    if (shape->markBodyDestroyed()) destroyBody(*shape);
  }
  m_KnownShapes.clear();
  m_MovingBodies.clear();
  for (int i = m_World->getNumConstraints() - 1; i >= 0; --i) {
    btTypedConstraint* constraint = m_World->getConstraint(i);
    m_World->removeConstraint(constraint);
    delete constraint;
  }
  // Anything else left belongs to its own component, which frees it once
  // it is out of the world.
  btCollisionObjectArray& objects = m_World->getCollisionObjectArray();
  for (int i = objects.size() - 1; i >= 0; --i) m_World->removeCollisionObject(objects[i]);

  std::shared_ptr<framework::bullet::BulletUtils> installed = framework::bullet::factory().getWorld();
  if (installed && installed->getWorld() == m_World) framework::bullet::setFactoryWorld(nullptr);

  delete m_World;
  m_World = nullptr;
  m_Solver.reset();
  m_Dispatcher.reset();
  m_CollisionConfiguration.reset();
  m_Broadphase.reset();
}

// --- Thread hand-over --------------------------------------------------------------

bool Physics::isPhysicsThread() const {
  std::shared_ptr<framework::Worker> worker = getWorker();
  return worker && worker->isCurrentThread();
}

void Physics::invokeOnPhysicsThread(const boost::function<void()>& call) {
  if (isPhysicsThread()) {
    call();
    return;
  }
  getWorker()->invokeAndWait(call);
}

void Physics::invokeOnPhysicsThread(const boost::function<void(double)>& call, double value) {
  invokeOnPhysicsThread(boost::function<void()>([call, value] { call(value); }));
}

void Physics::post(std::function<void(Physics&)> work) {
  getWorker()->postWhileAlive(weak_from_this(), std::move(work));
}

void Physics::runOrPost(std::function<void(Physics&)> work) {
  if (isPhysicsThread()) {
    work(*this);
  } else {
    post(std::move(work));
  }
}

// --- Step and post-step -------------------------------------------------------------

void Physics::step(double dt) {
  invokeOnPhysicsThread(boost::function<void(double)>([this](double t) { stepWorld(t); }), dt);
}

void Physics::stepWorld(double dt) {
  if (!m_World) return;
  btScalar seconds = static_cast<btScalar>(dt);
  if (seconds < 0) seconds = 0;
  m_World->stepSimulation(seconds, kMaxSubSteps, kFixedTimeStep);
  processCollisions();
}

void Physics::postStep() {
  const double start = framework::getElapsedSeconds();
  // A snapshot: the reports reach handlers that may add or remove bodies.
  const std::vector<ComponentPtr> moving(m_MovingBodies.elements().begin(), m_MovingBodies.elements().end());
  for (const ComponentPtr& component : moving) {
    if (isPaused()) return;
    auto* shape = dynamic_cast<BulletShape*>(component.get());
    if (!shape || shape->isBodyDestroyed() || !shape->isInWorld()) continue;
    const int state = shape->get()->getActivationState();
    if (state == ISLAND_SLEEPING || state == DISABLE_SIMULATION) continue;
    reportBodyMotion(*shape);
  }
  const double elapsedMilliseconds = std::trunc((framework::getElapsedSeconds() - start) * 1000.0);
  // Kept here rather than over the game state's tick time, which other
  // readers take as seconds.
  m_PostStepMilliseconds.store(elapsedMilliseconds);
}

void Physics::reportBodyMotion(BulletShape& shape) {
  std::shared_ptr<framework::Entity> owner = shape.getOwner();
  if (!owner || owner->getStage() != framework::LifecycleHooks::Started) return;
  if (owner->getSceneType() == PLAYER) owner->sendMessage(framework::messages::StandingMessage(m_Standing));

  const btTransform& transform = shape.get()->getWorldTransform();
  const btVector3 origin = transform.getOrigin();
  const btVector3 velocity = shape.get()->getLinearVelocity();
  const btQuaternion rotation = transform.getRotation();
  shape.publishRotation();

  const double speed = velocity.length();
  framework::Vector4d direction(velocity.x(), velocity.y(), velocity.z(), 0.0);
  if (speed != 0.0) direction = direction / speed;
  direction.w = 0.0;
  const framework::Vector4d angles =
      framework::bullet::quaternionToEulerDegrees(rotation.x(), rotation.y(), rotation.z(), rotation.w());

  const framework::Vector4d position(origin.x(), origin.y(), origin.z(), 0.0);
  shape.noteReported(position);
  shape.sendMessage(framework::messages::PositionMessage(1.0, position));
  shape.sendMessage(framework::messages::VelocityReportMessage(speed, direction));
  shape.sendMessage(framework::messages::OrientationMessage(1.0, angles));
  owner->setRotation(framework::math::GrelkQuaternion(rotation.x(), rotation.y(), rotation.z(), rotation.w()));
}

// --- Bodies ------------------------------------------------------------------------------

void Physics::removeBodyFromWorld(const ComponentPtr& component) {
  m_MovingBodies.remove(component);
  std::shared_ptr<BulletShape> shape = asShape(component);
  if (!shape || shape->isBodyDestroyed() || !m_World || !shape->isInWorld()) return;
  m_World->removeRigidBody(shape->get());
  shape->setInWorld(false);
}

void Physics::addShapeToWorld(const ComponentPtr& component) {
  std::shared_ptr<BulletShape> shape = asShape(component);
  // A destroyed body is never touched again, whatever message still names it.
  if (!shape || shape->isBodyDestroyed() || !m_World) return;
  removeBodyFromWorld(component);
  m_World->addRigidBody(shape->get());
  shape->setInWorld(true);
  m_KnownShapes.insert(shape);
  if (!shape->get()->isStaticOrKinematicObject()) m_MovingBodies.add(component);
}

void Physics::addBodyToWorld(const AddBodyMessage& message) {
  // Like 121: a body already in the world is taken out first, so it is never
  // in the world twice.
  addShapeToWorld(message.getComponent());
}

void Physics::removeShape(const RemoveShapeMessage& message) {
  const ComponentPtr component = message.getComponent();
  m_MovingBodies.remove(component);
  std::shared_ptr<BulletShape> shape = asShape(component);
  if (!shape || !shape->markBodyDestroyed()) return;
  destroyBody(*shape);
}

void Physics::destroyBody(BulletShape& shape) {
  btRigidBody* body = shape.get();
  if (m_World) {
    removeConstraintsOf(shape);
    if (shape.isInWorld()) m_World->removeRigidBody(body);
  }
  shape.setInWorld(false);
  m_KnownShapes.erase(std::static_pointer_cast<BulletShape>(shape.getSelf()));
  framework::bullet::deleteBodyAndParts(body);
}

void Physics::removeConstraintsOf(BulletShape& shape) {
  btRigidBody* body = shape.get();
  for (int i = m_World->getNumConstraints() - 1; i >= 0; --i) {
    btTypedConstraint* constraint = m_World->getConstraint(i);
    if (&constraint->getRigidBodyA() != body && &constraint->getRigidBodyB() != body) continue;
    m_World->removeConstraint(constraint);
    std::shared_ptr<BulletConstraint> wrapper;
    for (const auto& candidate : shape.constraints()) {
      if (candidate->get() == constraint) {
        wrapper = candidate;
        break;
      }
    }
    if (!wrapper) {
      delete constraint;
      continue;
    }
    // The handle and the other shape must not reach the deleted constraint.
    for (const ComponentPtr& end : {wrapper->getShapeA(), wrapper->getShapeB()}) {
      if (std::shared_ptr<BulletShape> other = asShape(end)) other->constraints().remove(wrapper);
    }
    shape.constraints().remove(wrapper);
    wrapper->release();
  }
}

void Physics::changeMass(const framework::messages::MassMessagePhysics& message) {
  std::shared_ptr<BulletShape> shape = asShape(message.getBody());
  removeBodyFromWorld(shape);
  if (!shape || shape->isBodyDestroyed() || !m_World) return;
  btRigidBody* body = shape->get();
  const btScalar mass = static_cast<btScalar>(message.getMass());
  btVector3 inertia(0, 0, 0);
  body->getCollisionShape()->calculateLocalInertia(mass, inertia);
  body->setMassProps(mass, inertia);
  body->setGravity(m_World->getGravity());
  shape->refreshBodyKind();
  addShapeToWorld(shape);
  // The world puts a static body to sleep when it takes it, and a sleeping
  // body is not moved again until something wakes it: a body that has just
  // been given mass would hang where it was (a released rotor grelk in the
  // air). It falls from its first step on.
  if (mass > 0) body->activate(true);
}

// --- Constraints ---------------------------------------------------------------------------

void Physics::addConstraintToWorld(const AddConstraintMessage& message) {
  auto wrapper = std::dynamic_pointer_cast<BulletConstraint>(message.getConstraint());
  if (!wrapper || !m_World) return;
  std::shared_ptr<BulletShape> a = asShape(wrapper->getShapeA());
  std::shared_ptr<BulletShape> b = asShape(wrapper->getShapeB());
  if (!a || !b) return;
  // A constraint whose bodies are gone, or that is in the world already,
  // stays as it is.
  if (!wrapper->get() || wrapper->isInWorld() || a->isBodyDestroyed() || b->isBodyDestroyed()) return;
  a->constraints().push_back(wrapper);
  b->constraints().push_back(wrapper);
  m_World->addConstraint(wrapper->get(), false);
  wrapper->setInWorld(true);
}

void Physics::removeConstraintFromWorld(const RemoveConstraintMessage& message) {
  auto wrapper = std::dynamic_pointer_cast<BulletConstraint>(message.getConstraint());
  if (!wrapper || !m_World) return;
  std::shared_ptr<BulletShape> a = asShape(wrapper->getShapeA());
  std::shared_ptr<BulletShape> b = asShape(wrapper->getShapeB());
  if (!a || !b) return;
  a->constraints().remove(wrapper);
  b->constraints().remove(wrapper);
  if (wrapper->get() && wrapper->isInWorld()) {
    m_World->removeConstraint(wrapper->get());
    wrapper->setInWorld(false);
  }
}

// --- Queries ----------------------------------------------------------------------------------

double Physics::getFarthestDynamicBodyDistance(const framework::Vector4d& position) const {
  if (!m_World) return 0.0;
  double farthest = 0.0;
  const btCollisionObjectArray& objects = m_World->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* object = objects[i];
    if (object->isStaticOrKinematicObject()) continue;
    const btVector3& origin = object->getWorldTransform().getOrigin();
    const framework::Vector4d at(origin.x(), origin.y(), origin.z(), 0.0);
    farthest = std::max(farthest, at.distance(framework::Vector4d(position.x, position.y, position.z, 0.0)));
  }
  return farthest;
}

int Physics::getBodyCount() const { return m_World ? m_World->getNumCollisionObjects() : 0; }

int Physics::getDynamicBodyCount() const {
  if (!m_World) return 0;
  int count = 0;
  const btCollisionObjectArray& objects = m_World->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    if (!objects[i]->isStaticOrKinematicObject()) ++count;
  }
  return count;
}

void Physics::debugDraw() {
  if (m_World) m_World->debugDrawWorld();
}

}  // namespace grelk
