#pragma once
// The game's single rigid-body world. A container named "Physics" that runs
// on the World's worker: the World tick steps it, and every body, constraint,
// mass and ray-cast request reaches it as a message on the process-wide bus.
//
//   any thread: 121 122 135 117 --(at once on the physics thread, else queued)--+
//               124 125 128 129 --(always queued)-------------------------------+--> world work
//   World tick: step(dt) -> collision pass -> postStep() reports moving bodies   |   (physics thread)
//
// Everything below the handlers runs on the container's worker (the physics
// thread) only; the single-thread rule is the whole protection of the
// world, its bodies, the moving-body set and the standing flag. Queued work
// holds the container weakly and is dropped once it has gone.
#include <btBulletDynamicsCommon.h>

#include <boost/function.hpp>
#include <memory>
#include <atomic>
#include <functional>
#include <unordered_set>
#include <vector>

#include "framework/Container.h"
#include "framework/math/GrelkVector.h"
#include "framework/PhysicsComponent.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "game/physics/BulletDebugRender.h"
#include "game/physics/CollisionDispatcher.h"
#include "game/physics/ObjectCollection.h"
#include "game/physics/ProtectedPtr.h"

namespace framework {
class Entity;
class Processing;
namespace bullet {
class BulletShape;
class BulletUtils;
}  // namespace bullet
}  // namespace framework

namespace grelk {

class NetworkWorld;
class Gamestate;

class Physics : public Container, public std::enable_shared_from_this<Physics> {
 public:
  using ComponentPtr = std::shared_ptr<framework::component::PhysicsComponent>;
  using EntityPtr = std::shared_ptr<framework::Entity>;
  using AddShapeMessage = framework::messages::AddShapeMessage;
  using RemoveBodyMessage = framework::messages::RemoveBodyMessage;
  using AddBodyMessage = framework::messages::AddBodyMessage;
  using RemoveShapeMessage = framework::messages::RemoveShapeMessage;
  using AddConstraintMessage = framework::messages::AddConstraintMessage;
  using RemoveConstraintMessage = framework::messages::RemoveConstraintMessage;

  // Must be held by std::shared_ptr (queued work holds it weakly). The
  // message bus is the game state's Processing unless one is given here.
  Physics(const std::shared_ptr<framework::Worker>& worker, std::shared_ptr<NetworkWorld> network,
          std::shared_ptr<framework::Processing> processing = nullptr);
  ~Physics() override;

  // The World tick, in this order, while the game is not paused. Both run on
  // the physics thread (the caller waits when it is elsewhere).
  void step(double dt);
  void postStep();
  void invokeOnPhysicsThread(const boost::function<void()>& call);
  void invokeOnPhysicsThread(const boost::function<void(double)>& call, double value);
  bool isPhysicsThread() const;

  // --- Physics thread only. ---
  void stepWorld(double dt);
  void addShapeToWorld(const ComponentPtr& component);
  void removeBodyFromWorld(const ComponentPtr& component);
  void addBodyToWorld(const AddBodyMessage& message);
  void removeShape(const RemoveShapeMessage& message);
  void addConstraintToWorld(const AddConstraintMessage& message);
  void removeConstraintFromWorld(const RemoveConstraintMessage& message);
  void changeMass(const framework::messages::MassMessagePhysics& message);

  // Collision pass (after every step).
  void processCollisions();
  void checkPlayerStanding(const EntityPtr& entity, btPersistentManifold* manifold);
  bool sendCollisionMessages(const EntityPtr& a, const EntityPtr& b);
  double collisionDamageBonus(const EntityPtr& a, const EntityPtr& b);

  // Ray cast: the hit point and entity go to the request's reply callback
  // and, as notices, to the requesting entity.
  bool raycast(const framework::messages::RaycastDataMessage& request);

  // Queries for the Graphics debug text and tests.
  double getFarthestDynamicBodyDistance(const framework::Vector4d& position) const;
  int getBodyCount() const;
  int getDynamicBodyCount() const;
  std::size_t getMovingBodyCount() const { return m_MovingBodies.size(); }
  bool isMoving(const ComponentPtr& component) const { return m_MovingBodies.contains(component); }
  bool isStanding() const { return m_Standing; }
  // How long the last post-step took, in whole milliseconds (any thread).
  double getPostStepMilliseconds() const { return m_PostStepMilliseconds.load(); }
  // Draws the world's wire frame through the debug drawer (Graphics frame).
  void debugDraw();
  btDiscreteDynamicsWorld* getWorld() const { return m_World; }

  // The message handlers (subscribed in the init stage; the sender's thread).
  void handleAddBodyMessage(const AddBodyMessage& message);
  void handleRemoveShapeMessage(const RemoveShapeMessage& message);
  void addConstraint(const AddConstraintMessage& message);
  void removeConstraint(const RemoveConstraintMessage& message);
  void handleAddShapeMessage(const AddShapeMessage& message);
  void handleRemoveBodyMessage(const RemoveBodyMessage& message);
  void handleMassMessage(const framework::messages::MassMessagePhysics& message);
  void handleRaycastMessage(const framework::messages::RaycastDataMessage& message);

 private:
  void initStage();
  void subscribe(framework::Processing& processing);
  void stopStage();
  void destroyStage();

  // Queues work for the physics thread; it runs only while the container lives.
  void post(std::function<void(Physics&)> work);
  // At once on the physics thread, else queued.
  void runOrPost(std::function<void(Physics&)> work);
  void runRaycast(const framework::messages::RaycastDataMessage& request);
  void reportBodyMotion(framework::bullet::BulletShape& shape);
  void removeConstraintsOf(framework::bullet::BulletShape& shape);
  void destroyBody(framework::bullet::BulletShape& shape);
  bool isPaused() const;
  // While the collision pass walks the manifolds, messages wait here and go
  // out after the walk, so no handler can change the world under it.
  void deliver(std::function<void()> send);

  protected_ptr<btBroadphaseInterface> m_Broadphase;
  protected_ptr<btDefaultCollisionConfiguration> m_CollisionConfiguration;
  protected_ptr<btCollisionDispatcher> m_Dispatcher;
  protected_ptr<btSequentialImpulseConstraintSolver> m_Solver;
  btDiscreteDynamicsWorld* m_World = nullptr;
  BulletDebugRender m_DebugDrawer;
  ObjectCollection<std::list<ComponentPtr>> m_MovingBodies;
  // Every shape whose body has entered the world and is not destroyed yet:
  // the destroy stage frees what is left of them.
  std::unordered_set<std::shared_ptr<framework::bullet::BulletShape>> m_KnownShapes;
  std::shared_ptr<framework::bullet::BulletUtils> m_Utils;
  std::shared_ptr<NetworkWorld> m_Network;
  std::shared_ptr<framework::Processing> m_GivenProcessing;
  bool m_Standing = false;
  bool m_InCollisionPass = false;
  std::atomic<double> m_PostStepMilliseconds{0.0};
  std::vector<std::function<void()>> m_Outbox;
};

}  // namespace grelk
