/*
 * Builds engine shapes, rigid bodies and joints, and hands them back wrapped as physics components
 * or constraint handles. Each shape function makes a collision shape, passes it to makeBody for a
 * body at the wanted position, and gives that body to wrap together with the current world, group
 * and mask. setFactoryWorld should run before shapes are made, because each is given the world
 * pointer held at that moment. The global functions at the end forward to one shared factory,
 * whose mutex guards just that pointer.
 */
#include "framework/physics/BulletFactory.h"

#include <btBulletDynamicsCommon.h>

#include "framework/PhysicsComponent.h"
#include "framework/physics/BodyCreation.h"
#include "framework/physics/BulletConstraint.h"
#include "framework/physics/BulletShape.h"
#include "framework/physics/BulletUtils.h"
#include "framework/rendering/MeshCollection.h"

namespace framework::bullet {

namespace {

constexpr btScalar kMeshMargin = 0.1f;
constexpr btScalar kCapsuleLinearDamping = 0.1f;
constexpr btScalar kCapsuleAngularDamping = 0.99f;
constexpr btScalar kJointSpan = SIMD_PI / 4;
// The engine's collision flag that keeps an object out of the debug drawing.
constexpr int kHiddenFromDebugDrawing = btCollisionObject::CF_DISABLE_VISUALIZE_OBJECT;

// The engine's default transform constructor sets nothing, so the identity call supplies the
// missing rotation. The position's w is not used.
btTransform startTransform(const BulletFactory::Vector& position) {
  btTransform transform;
  transform.setIdentity();
  transform.setOrigin(btVector3(static_cast<btScalar>(position.x), static_cast<btScalar>(position.y),
                                static_cast<btScalar>(position.z)));
  return transform;
}

// Makes a body that takes its starting place from the motion state. The engine treats a mass of 0
// as a static body. Deleting the body frees neither its motion state nor its shape, so its owner
// has to see to both.
btRigidBody* makeBody(const BulletFactory::Vector& position, btScalar mass, btCollisionShape* shape,
                      bool withInertia) {
  auto* motionState = new btDefaultMotionState(startTransform(position));
  btVector3 inertia(0, 0, 0);
  // Skipped for triangle meshes, for which the engine computes no inertia; theirs stays zero.
  if (withInertia) shape->calculateLocalInertia(mass, inertia);
  return new btRigidBody(mass, motionState, shape, inertia);
}

BulletFactory::ShapePtr wrap(btRigidBody* body, const std::shared_ptr<BulletUtils>& utils, btTriangleMesh* mesh,
                             int group, int mask) {
  return std::make_shared<BulletShape>(body, utils, mesh, group, mask);
}

}  // namespace

// Affects shapes made from now on; those made earlier were given the previous pointer.
void BulletFactory::setWorld(const std::shared_ptr<BulletUtils>& utils) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Utils = utils;
}

// Returns a copy of the pointer, so the caller's world stays alive even if setWorld replaces it
// right after the lock is released.
std::shared_ptr<BulletUtils> BulletFactory::getWorld() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Utils;
}

BulletFactory::ShapePtr BulletFactory::createBoxShape(const Vector& position, const Vector& size, const double& mass,
                                                      const int& group, const int& mask) {
  // The engine wants half extents: a size of 2, 4, 6 becomes 1, 2, 3.
  auto* shape = new btBoxShape(btVector3(static_cast<btScalar>(size.x * 0.5), static_cast<btScalar>(size.y * 0.5),
                                         static_cast<btScalar>(size.z * 0.5)));
  return wrap(makeBody(position, static_cast<btScalar>(mass), shape, true), getWorld(), nullptr, group, mask);
}

BulletFactory::ShapePtr BulletFactory::createSphereShape(const Vector& position, const double& radius,
                                                         const double& mass, const int& group, const int& mask) {
  auto* shape = new btSphereShape(static_cast<btScalar>(radius));
  return wrap(makeBody(position, static_cast<btScalar>(mass), shape, true), getWorld(), nullptr, group, mask);
}

BulletFactory::ShapePtr BulletFactory::createCapsuleShape(const Vector& position, const double& radius,
                                                          const double& height, const double& mass,
                                                          const int& group, const int& mask) {
  // The engine measures this height between the centres of the two end caps, along the y axis. A
  // radius of 0.5 and a height of 1 make a capsule 2 tall.
  auto* shape = new btCapsuleShape(static_cast<btScalar>(radius), static_cast<btScalar>(height));
  btRigidBody* body = makeBody(position, static_cast<btScalar>(mass), shape, true);
  // Keeps the engine from putting the body to sleep at rest, where a newly set velocity would have
  // no effect until something woke it.
  body->setActivationState(DISABLE_DEACTIVATION);
  // Damping is the share of speed lost per second: about 90% of the linear speed is left after one
  // second, but just 1% of the spin.
  body->setDamping(kCapsuleLinearDamping, kCapsuleAngularDamping);
  return wrap(body, getWorld(), nullptr, group, mask);
}

// Joins the children's collision shapes into one body whose mass is the sum of theirs. Children
// that are null, of another component type or without a body add no shape.
BulletFactory::ShapePtr BulletFactory::createCompoundShape(const ComponentList& children, const Vector& position) {
  btScalar mass = 0;
  auto* compound = new btCompoundShape(true);
  for (const auto& child : children) {
    auto* shape = dynamic_cast<BulletShape*>(child.get());
    if (!shape || !shape->get()) continue;
    // The children are not in any world yet, so their bodies may be read
    // here (the factory's caller owns them).
    btRigidBody* body = shape->get();
    // The child's world transform becomes its place inside the compound, so children must be
    // positioned relative to it. A child at x = 1 in a compound placed at x = 10 ends up at x =
    // 11.
    compound->addChildShape(body->getWorldTransform(), body->getCollisionShape());
    // The engine stores the inverse mass: 0.5 stands for a mass of 2. Static children have 0
    // there, which must not be divided by, and if all are static the compound is static too.
    if (body->getInvMass() != 0) mass += 1 / body->getInvMass();
  }
  ShapePtr result = wrap(makeBody(position, mass, compound, true), getWorld(), nullptr, 1, 1);
  // The compound shape merely points to the children's collision shapes, so the result holds on to
  // the child components.
  result->getChildren() = children;
  return result;
}

// Adds to whatever the target already holds, and does nothing if either pointer is null.
void BulletFactory::addMeshTriangles(const std::shared_ptr<GrelkMesh>& mesh, btTriangleMesh* target) {
  if (!mesh || !target) return;
  auto point = [](const MeshVertex& v) {
    return btVector3(static_cast<btScalar>(v.m_Position.x), static_cast<btScalar>(v.m_Position.y),
                     static_cast<btScalar>(v.m_Position.z));
  };
  for (const MeshTriangle& triangle : mesh->getTriangles()) {
    // The last argument makes the engine reuse equal vertices: two triangles sharing an edge store
    // 4 points instead of 6, at the cost of a search on each addition.
    target->addTriangle(point(triangle.m_Vertex[0]), point(triangle.m_Vertex[1]), point(triangle.m_Vertex[2]),
                        true);
  }
}

BulletFactory::ShapePtr BulletFactory::createMeshShape(const Vector& position, const double& mass,
                                                       const std::shared_ptr<GrelkMesh>& mesh) {
  // Tested before anything is allocated, so this return has nothing to free.
  if (!mesh || mesh->getTriangles().empty()) return nullptr;
  // 32-bit indices, since 16-bit ones could not address more than 65536 vertices, and
  // four-component vertices.
  auto* triangles = new btTriangleMesh(true, true);
  addMeshTriangles(mesh, triangles);
  // Asks for compressed bounding boxes and for the tree to be built at once. The shape reads the
  // triangles through this pointer without copying them, so they must outlive it; that is why they
  // are handed to wrap as well.
  auto* shape = new btBvhTriangleMeshShape(triangles, true, true);
  shape->setMargin(kMeshMargin);
  return wrap(makeBody(position, static_cast<btScalar>(mass), shape, false), getWorld(), triangles, 1, 1);
}

// Owns the mesh from the moment of the call, on failure too, so the caller must not use or delete
// the pointer afterwards.
BulletFactory::ShapePtr BulletFactory::makeBvhMeshShape(const Vector& position, const double& mass,
                                                        btTriangleMesh* mesh, int group) {
  // The engine cannot build a tree over no triangles.
  if (!mesh || mesh->getNumTriangles() == 0) {
    delete mesh;
    return nullptr;
  }
  auto* shape = new btBvhTriangleMeshShape(mesh, true, true);
  shape->setMargin(kMeshMargin);
  btRigidBody* body = makeBody(position, static_cast<btScalar>(mass), shape, false);
  // The flag is added to the existing ones, because overwriting them would lose the static flag
  // the engine sets for a body of mass 0.
  body->setCollisionFlags(body->getCollisionFlags() | kHiddenFromDebugDrawing);
  return wrap(body, getWorld(), mesh, group, 1);
}

BulletFactory::ShapePtr BulletFactory::createChunkBvhMeshShape(const Vector& position, const double& mass,
                                                               btTriangleMesh* mesh) {
  return makeBvhMeshShape(position, mass, mesh, 1);
}

BulletFactory::ShapePtr BulletFactory::createBvhMeshShape(const Vector& position, const double& mass,
                                                          btTriangleMesh* mesh) {
  // Group 0 shares no bit with another object's mask, so the engine's usual group and mask test
  // pairs it with nothing.
  return makeBvhMeshShape(position, mass, mesh, 0);
}

// Joins two bodies at a point given in each body's own space. Pivots of (0, 1, 0) and (0, -1, 0)
// hold the point 1 above A's origin to the point 1 below B's. The result is null if either
// component is null or not a BulletShape.
std::shared_ptr<BulletConstraint> BulletFactory::createConeTwistConstraint(
    const Vector& pivotA, const std::shared_ptr<component::PhysicsComponent>& shapeA, const Vector& pivotB,
    const std::shared_ptr<component::PhysicsComponent>& shapeB) {
  auto* a = dynamic_cast<BulletShape*>(shapeA.get());
  auto* b = dynamic_cast<BulletShape*>(shapeB.get());
  if (!a || !b) return nullptr;
  const btTransform frameA = startTransform(pivotA);
  const btTransform frameB = startTransform(pivotB);
  auto* joint = new btConeTwistConstraint(*a->get(), *b->get(), frameA, frameB);
  // Both swings and the twist may reach 45 degrees to either side.
  joint->setLimit(kJointSpan, kJointSpan, kJointSpan);
  return std::make_shared<BulletConstraint>(joint, shapeA, shapeB);
}

// The instance is built on the first call, and the language makes that safe when several threads
// call at once.
BulletFactory& factory() {
  static BulletFactory instance;
  return instance;
}

void setFactoryWorld(const std::shared_ptr<BulletUtils>& utils) { factory().setWorld(utils); }

std::shared_ptr<BulletConstraint> createConeTwistConstraint(
    const GrelkVector<4, double, 0>& pivotA, const std::shared_ptr<component::PhysicsComponent>& shapeA,
    const GrelkVector<4, double, 0>& pivotB, const std::shared_ptr<component::PhysicsComponent>& shapeB) {
  return factory().createConeTwistConstraint(pivotA, shapeA, pivotB, shapeB);
}

}  // namespace framework::bullet

using framework::bullet::factory;

PhysicsComponentPtr createBoxPhysics(const framework::Vector4d& position, const framework::Vector4d& size,
                                     const double& mass, const int& group, const int& mask) {
  return factory().createBoxShape(position, size, mass, group, mask);
}

PhysicsComponentPtr createSpherePhysics(const double& radius, const framework::Vector4d& position,
                                        const double& mass, const int& group, const int& mask) {
  // Radius and position change places here.
  return factory().createSphereShape(position, radius, mass, group, mask);
}

PhysicsComponentPtr createCapsulePhysics(const framework::Vector4d& position, float radius, float height,
                                         const double& mass, const int& group, const int& mask) {
  return factory().createCapsuleShape(position, radius, height, mass, group, mask);
}

PhysicsComponentPtr createCompoundPhysics(const std::list<PhysicsComponentPtr>& children,
                                          const framework::Vector4d& position) {
  return factory().createCompoundShape(children, position);
}

PhysicsComponentPtr createNodeMeshPhysics(const framework::Vector4d& position, const double& mass,
                                          const std::shared_ptr<framework::GrelkMesh>& mesh) {
  // The mesh is only read, so the caller's pointer stays usable, unlike in the two functions
  // below.
  return factory().createMeshShape(position, mass, mesh);
}

PhysicsComponentPtr createTriangleMeshShape(const framework::Vector4d& position, const double& mass,
                                            btTriangleMesh* mesh) {
  // Same building steps as the function below, but in group 1, so the body can collide.
  return factory().createChunkBvhMeshShape(position, mass, mesh);
}

PhysicsComponentPtr createTriangleMeshPhysics(const framework::Vector4d& position, const double& mass,
                                              btTriangleMesh* mesh) {
  return factory().createBvhMeshShape(position, mass, mesh);
}
