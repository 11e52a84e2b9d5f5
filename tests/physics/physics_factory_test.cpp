// The bodies the factory builds, the cone-twist joint, and the network form
// of the body's vector messages.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "framework/data/Coder.h"
#include "framework/PhysicsComponent.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/physics/BodyCreation.h"
#include "framework/physics/BulletConstraint.h"
#include "framework/physics/BulletFactory.h"
#include "framework/physics/BulletShape.h"
#include "framework/rendering/MeshCollection.h"

namespace {

using framework::Vector4d;
using framework::bullet::BulletShape;

// The cast is unchecked and holds only for components that are BulletShapes, as those from the
// factory are. The returned pointer is borrowed and is valid only while the component keeps its
// body.
btRigidBody* bodyOf(const PhysicsComponentPtr& component) {
  return static_cast<BulletShape&>(*component).get();
}

// Sizes go in as full edge lengths while Bullet stores halves, so an edge of 2, 4, 6 must read
// back as 1, 2, 3. Mass is read back as its inverse: 2.0 gives 0.5.
TEST(BodyFactory, BoxSphereAndCapsuleCarryTheirSizesMassAndWords) {
  PhysicsComponentPtr box = createBoxPhysics(Vector4d(1, 2, 3, 0), Vector4d(2, 4, 6, 0), 2.0, 1, 1);
  auto* boxShape = static_cast<btBoxShape*>(bodyOf(box)->getCollisionShape());
  // Bullet keeps a box's extents reduced by the collision margin. This getter adds the margin
  // back, which is why the exact halves can be compared.
  const btVector3 half = boxShape->getHalfExtentsWithMargin();
  EXPECT_FLOAT_EQ(half.x(), 1.0f);
  EXPECT_FLOAT_EQ(half.y(), 2.0f);
  EXPECT_FLOAT_EQ(half.z(), 3.0f);
  EXPECT_FLOAT_EQ(bodyOf(box)->getInvMass(), 0.5f);
  EXPECT_FLOAT_EQ(bodyOf(box)->getWorldTransform().getOrigin().z(), 3.0f);

  // Group and mask differ here, 2 and 3, so that swapping the two arguments would be noticed.
  PhysicsComponentPtr sphere = createSpherePhysics(0.75, Vector4d(0, 0, 0, 0), 1.0, 2, 3);
  EXPECT_FLOAT_EQ(static_cast<btSphereShape*>(bodyOf(sphere)->getCollisionShape())->getRadius(), 0.75f);
  EXPECT_EQ(static_cast<BulletShape&>(*sphere).getCollisionGroup(), 2);
  EXPECT_EQ(static_cast<BulletShape&>(*sphere).getCollisionMask(), 3);

  PhysicsComponentPtr capsule = createCapsulePhysics(Vector4d(0, 0, 0, 0), 0.2f, 1.0f, 1.0, 3, 3);
  btRigidBody* body = bodyOf(capsule);
  // A capsule is never put to sleep by the engine, so it goes on being simulated while standing
  // still. The high angular damping takes away nearly all of its spin.
  EXPECT_EQ(body->getActivationState(), DISABLE_DEACTIVATION);
  EXPECT_FLOAT_EQ(body->getLinearDamping(), 0.1f);
  EXPECT_FLOAT_EQ(body->getAngularDamping(), 0.99f);
  EXPECT_EQ(body->getCollisionShape()->getShapeType(), CAPSULE_SHAPE_PROXYTYPE);
}

// Bullet reads mass zero as immovable. The inverse inertia must be zero as well, or a torque could
// still turn the slab.
TEST(BodyFactory, ZeroMassMakesAStaticBodyWithoutInertia) {
  PhysicsComponentPtr slab = createBoxPhysics(Vector4d(), Vector4d(4, 1, 4, 0), 0.0, 1, 1);
  EXPECT_TRUE(bodyOf(slab)->isStaticObject());
  EXPECT_EQ(bodyOf(slab)->getInvInertiaDiagLocal(), btVector3(0, 0, 0));
}

// The masses are 2, 3 and 0, so the compound weighs 5. The static child adds no mass but still
// counts as the third child shape.
TEST(BodyFactory, ACompoundSumsTheDynamicChildrensMassesAndKeepsTheChildren) {
  std::list<PhysicsComponentPtr> children = {
      createBoxPhysics(Vector4d(0, 0, 0, 0), Vector4d(1, 1, 1, 0), 2.0, 1, 1),
      createBoxPhysics(Vector4d(1, 0, 0, 0), Vector4d(1, 1, 1, 0), 3.0, 1, 1),
      createBoxPhysics(Vector4d(2, 0, 0, 0), Vector4d(1, 1, 1, 0), 0.0, 1, 1),
  };
  std::weak_ptr<framework::component::PhysicsComponent> firstChild = children.front();
  PhysicsComponentPtr compound = createCompoundPhysics(children, Vector4d(0, 5, 0, 0));
  // Drops the test's own references, leaving the compound as the only owner. The weak pointer then
  // shows whether the compound really keeps its children.
  children.clear();
  btRigidBody* body = bodyOf(compound);
  EXPECT_FLOAT_EQ(1.0f / body->getInvMass(), 5.0f);
  auto* shape = static_cast<btCompoundShape*>(body->getCollisionShape());
  ASSERT_EQ(shape->getNumChildShapes(), 3);
  // The child's position has become its offset within the compound: the second box, made at x = 1,
  // sits at x = 1 in the parent's frame.
  EXPECT_FLOAT_EQ(shape->getChildTransform(1).getOrigin().x(), 1.0f);
  // The children live as long as the compound, whose shape uses theirs.
  EXPECT_FALSE(firstChild.expired());
  EXPECT_EQ(static_cast<BulletShape&>(*compound).getCollisionGroup(), 1);
  compound.reset();
  EXPECT_TRUE(firstChild.expired());
}

// A mesh without triangles gives an empty component rather than a body, so callers have to test
// the result before using it. The three mesh functions differ in what they set: the model stays
// visible in the debug drawing, the chunk is hidden, and the water surface gets group 0.
TEST(BodyFactory, MeshBodiesNeedTrianglesAndHideChunksFromTheDebugDrawing) {
  EXPECT_FALSE(createNodeMeshPhysics(Vector4d(), 0.0, nullptr));
  EXPECT_FALSE(createNodeMeshPhysics(Vector4d(), 0.0, std::make_shared<framework::GrelkMesh>()));
  // The engine cannot build its tree over an empty mesh; the mesh handed
  // over is freed (LeakSanitizer would see it otherwise).
  EXPECT_FALSE(createTriangleMeshShape(Vector4d(), 0.0, new btTriangleMesh(true, false)));
  EXPECT_FALSE(createTriangleMeshShape(Vector4d(), 0.0, nullptr));

  auto mesh = std::make_shared<framework::GrelkMesh>();
  using V = framework::MeshVertex;
  mesh->m_Triangles.push_back(framework::MeshTriangle(V(Vector4d(0, 0, 0, 0), Vector4d()),
                                                      V(Vector4d(1, 0, 0, 0), Vector4d()),
                                                      V(Vector4d(0, 0, 1, 0), Vector4d())));
  PhysicsComponentPtr model = createNodeMeshPhysics(Vector4d(), 0.0, mesh);
  ASSERT_TRUE(model);
  auto* modelShape = static_cast<btBvhTriangleMeshShape*>(bodyOf(model)->getCollisionShape());
  EXPECT_FLOAT_EQ(modelShape->getMargin(), 0.1f);
  EXPECT_EQ(modelShape->getMeshInterface()->getNumSubParts(), 1);
  EXPECT_EQ(bodyOf(model)->getCollisionFlags() & btCollisionObject::CF_DISABLE_VISUALIZE_OBJECT, 0);

  // The factory takes over the raw mesh, on success as on failure, so the test never deletes it.
  auto* triangles = new btTriangleMesh(true, false);
  triangles->addTriangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 0, 1));
  PhysicsComponentPtr chunk = createTriangleMeshShape(Vector4d(8, 0, 0, 0), 0.0, triangles);
  ASSERT_TRUE(chunk);
  // This flag is what makes the debug drawing pass over chunk meshes.
  EXPECT_NE(bodyOf(chunk)->getCollisionFlags() & btCollisionObject::CF_DISABLE_VISUALIZE_OBJECT, 0);
  EXPECT_EQ(static_cast<BulletShape&>(*chunk).getCollisionGroup(), 1);

  auto* surface = new btTriangleMesh(true, false);
  surface->addTriangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 0, 1));
  PhysicsComponentPtr water = createTriangleMeshPhysics(Vector4d(), 0.0, surface);
  ASSERT_TRUE(water);
  // Bullet's default filter ands one body's group with the other's mask, so group 0 matches no
  // mask at all and such a body collides with nothing under it.
  EXPECT_EQ(static_cast<BulletShape&>(*water).getCollisionGroup(), 0);
}

// The boxes stand at y = 0 and y = 1 and the pivots at +0.5 and -0.5 meet at y = 0.5. Each limit
// is a quarter pi, or 45 degrees to either side.
TEST(BodyFactory, TheConeTwistJointLimitsSwingAndTwistToAQuarterPi) {
  PhysicsComponentPtr a = createBoxPhysics(Vector4d(0, 0, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1);
  PhysicsComponentPtr b = createBoxPhysics(Vector4d(0, 1, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1);
  auto joint = framework::bullet::createConeTwistConstraint(Vector4d(0, 0.5, 0, 0), a, Vector4d(0, -0.5, 0, 0), b);
  ASSERT_TRUE(joint);
  // The handle returns a general constraint pointer. The cast is right only because this factory
  // function builds a cone-twist joint.
  auto* cone = static_cast<btConeTwistConstraint*>(joint->get());
  EXPECT_FLOAT_EQ(cone->getSwingSpan1(), SIMD_PI / 4);
  EXPECT_FLOAT_EQ(cone->getSwingSpan2(), SIMD_PI / 4);
  EXPECT_FLOAT_EQ(cone->getTwistSpan(), SIMD_PI / 4);
  EXPECT_FLOAT_EQ(cone->getFrameOffsetA().getOrigin().y(), 0.5f);
  EXPECT_EQ(joint->getShapeA(), a);
  // Dropping the last reference to b must empty the joint's side for it, while a, still held by
  // the test, stays reachable. Code that uses a joint therefore has to check both shapes first.
  b.reset();
  EXPECT_FALSE(joint->getShapeB());  // the joint does not keep a body alive
  EXPECT_EQ(joint->getShapeA(), a);
}

// The eleven vector messages a body handles travel between games as 40
// bytes: the factor and the four components.
template <class M>
void expectVectorForm() {
  // The five values are exact in binary, so the round trip can be compared with plain equality.
  // The components all differ and one is negative, so a swapped order or a lost sign would show.
  const M message(2.5, Vector4d(1, -2, 3, 0.5));
  framework::Coder coder(40);
  message.encode(coder);
  EXPECT_EQ(coder.getPosition(), 40u) << M::id;
  EXPECT_EQ(message.getTypeId(), static_cast<int>(M::id));
  const M copy = message;
  // Reads the id through the network base class as well, since a sender that knows only the base
  // must still get the id of the concrete message.
  const framework::network::NetworkMessage_base& asNetwork = copy;
  EXPECT_EQ(asNetwork.getTypeId(), static_cast<int>(M::id));
  // Writing and reading share one position. Without the rewind the decoding would start at byte
  // 40, past the data.
  coder.rewind();
  const M decoded(coder);
  EXPECT_EQ(decoded.getFactor(), 2.5);
  EXPECT_EQ(decoded.getVector(), Vector4d(1, -2, 3, 0.5));
}

// Each message type is checked by its own line, so a new vector message is covered only once it is
// added here. The form is five values of eight bytes: 5 * 8 = 40.
TEST(BodyMessageForms, EveryVectorMessageOfTheBodyEncodesFortyBytesUnderItsId) {
  using namespace framework::messages;
  expectVectorForm<PositionMessage>();
  expectVectorForm<PlaceBodyMessage>();
  expectVectorForm<VelocityMessage>();
  expectVectorForm<AngularFactorMessage>();
  expectVectorForm<PushMessage>();
  expectVectorForm<FrictionMessage>();
  expectVectorForm<LiftPushMessage>();
  expectVectorForm<GravityMessage>();
  expectVectorForm<ForceMessage>();
  expectVectorForm<ImpulseMessage>();
  expectVectorForm<AddVelocityMessage>();
}

}  // namespace
