// Scenery on a static body: a metal tree on its trunk box, breathing; any
// other kind on the triangles of its mesh; a box when there is no node.
#include <gtest/gtest.h>

#include <memory>

#include <btBulletDynamicsCommon.h>

#include "framework/PhysicsComponent.h"
#include "framework/physics/BulletShape.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/scene/NodeFactory.h"
#include "game/items/objects/StaticObject.h"
#include "tests/graphics/SceneFixture.h"
#include "tests/support/EntityStart.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RunFolder.h"

namespace static_object_test {

using framework::Vector4d;
using grelk::StaticObject;

// Places scenery in a scene with real nodes and inspects the Bullet body it ends up with. The
// scene type and the state of the node choose the shape: a trunk box for the metal tree, the
// mesh's triangles for other kinds, and a unit box when no mesh can be had. Node and body appear
// over several frames, so place keeps requesting frames until the body is there, and the tests
// read it afterwards. Animation state is read on the render thread.
class StaticObjects : public tarvok_test::GameSceneFixture {
 protected:
  // Joins the world and waits until the processing has started it (its node
  // is built by then) and its body has joined it: a component added by a
  // start hook joins the entity's list at the start of a later frame.
  std::shared_ptr<StaticObject> place(const std::string& mesh, unsigned sceneType) {
    auto object = std::make_shared<StaticObject>(kAt, Vector4d(1.0, 1.0, 1.0, 0.0),
                                                 std::make_shared<framework::Model>(mesh), processing);
    // The kind decides which body is built at the start, so it has to be set before the object
    // joins the world.
    object->setSceneType(sceneType);
    // The first function drives the frames and the second is the condition waited for. A timeout
    // is only recorded here; the callers' ASSERT on the body stops the test.
    EXPECT_TRUE(testsupport::addEntityAndWaitUntilStarted(
        *processing, object, [&] { processing->requestFrame(); }, [&] { return bodyOf(*object) != nullptr; }));
    return object;
  }
  static btRigidBody* bodyOf(const framework::Entity& entity) {
    // Gives null while the shape component has not joined yet, which is what makes it usable as
    // the waiting condition.
    auto shape = entity.getComponent<framework::bullet::BulletShape>();
    return shape ? shape->get() : nullptr;
  }

  const Vector4d kAt{4.0, 10.0, -2.0, 0.0};
  testsupport::InRunFolder m_InRunFolder;
};

TEST_F(StaticObjects, AMetalTreeStandsOnItsTrunkBoxAndBreathes) {
  auto tree = place(grelk::assets::meshTreeBreathing, grelk::METAL_TREE);
  btRigidBody* body = bodyOf(*tree);
  ASSERT_NE(body, nullptr);
  // This must stop the test on failure, as the static_cast below is valid for a box shape alone.
  ASSERT_EQ(body->getCollisionShape()->getShapeType(), BOX_SHAPE_PROXYTYPE);
  const btVector3 half = static_cast<btBoxShape*>(body->getCollisionShape())->getHalfExtentsWithMargin();
  EXPECT_FLOAT_EQ(half.x(), 0.5f);
  EXPECT_FLOAT_EQ(half.y(), 1.5f);
  EXPECT_FLOAT_EQ(half.z(), 0.5f);
  const btVector3 centre = body->getWorldTransform().getOrigin();
  // A box is placed by its centre, so it is raised by its half height: 10 + 1.5 = 11.5, and the
  // trunk reaches from y = 10 up to 13.
  EXPECT_FLOAT_EQ(centre.y(), static_cast<float>(kAt.y + 1.5));
  EXPECT_FLOAT_EQ(centre.x(), static_cast<float>(kAt.x));
  EXPECT_EQ(body->getInvMass(), 0.0f) << "a body of mass 0 never moves";

  // Start values that the real animation cannot give, so a lambda that returns early makes the
  // checks fail.
  irr::s32 first = -1, last = -1;
  bool looping = false;
  onRenderThread([&] {
    auto* node = static_cast<irr::scene::IAnimatedMeshSceneNode*>(engineNode(tree->getNode()));
    // The type is checked before any call that exists on animated nodes alone; the cast itself
    // checks nothing.
    if (!node || node->getType() != irr::scene::ESNT_ANIMATED_MESH) return;
    first = node->getStartFrame();
    last = node->getEndFrame();
    looping = node->getLoopMode();
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 97);
  EXPECT_TRUE(looping);
}

TEST_F(StaticObjects, OtherSceneryCollidesWithItsOwnMesh) {
  struct Case {
    std::string mesh;
    unsigned sceneType;
  };
  const Case cases[] = {{grelk::assets::meshFenceDamaged, grelk::FENCE},
                        {grelk::assets::meshHouseDroven, grelk::DROVEN_HOUSE},
                        {grelk::assets::meshWoodPlank, grelk::START_OBJECT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh);
    auto object = place(c.mesh, c.sceneType);
    btRigidBody* body = bodyOf(*object);
    ASSERT_NE(body, nullptr);
    // The shape has to be the triangle mesh; the box used as a fallback would fail here, so the
    // mesh must really have been read.
    EXPECT_EQ(body->getCollisionShape()->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
    EXPECT_EQ(body->getInvMass(), 0.0f);
  }
}

TEST_F(StaticObjects, WithoutANodeItStandsOnAUnitBoxAndSaysSo) {
  // Taken away before the object is placed, so no node is made for it at all.
  grelk::installNodeFactory(nullptr);
  testsupport::LogCapture lines;
  auto plank = place(grelk::assets::meshWoodPlank, grelk::START_OBJECT);
  EXPECT_EQ(plank->getNode(), nullptr);
  btRigidBody* body = bodyOf(*plank);
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->getCollisionShape()->getShapeType(), BOX_SHAPE_PROXYTYPE);
  const btVector3 half = static_cast<btBoxShape*>(body->getCollisionShape())->getHalfExtentsWithMargin();
  EXPECT_FLOAT_EQ(half.y(), 0.5f);
  // Unlike the trunk, the unit box is centred on the position itself: with a half height of 0.5 it
  // spans y = 9.5 to 10.5.
  EXPECT_FLOAT_EQ(body->getWorldTransform().getOrigin().y(), static_cast<float>(kAt.y));
  EXPECT_EQ(lines.count({"[debug] ", "StaticObject without mesh i run ---> making physics as BOX"}), 1u);
}

// The node factory is in place here, but the file does not exist. The result is the same unit box
// as without a node, though reported as a warning and not as a debug line.
TEST_F(StaticObjects, WithAMeshThatCannotBeReadItStandsOnAUnitBoxAndSaysSo) {
  testsupport::LogCapture lines;
  auto house = place("models/no_such_house.obj", grelk::DROVEN_HOUSE);
  btRigidBody* body = bodyOf(*house);
  ASSERT_NE(body, nullptr) << "something to stand on and to meet";
  ASSERT_EQ(body->getCollisionShape()->getShapeType(), BOX_SHAPE_PROXYTYPE);
  const btVector3 half = static_cast<btBoxShape*>(body->getCollisionShape())->getHalfExtentsWithMargin();
  EXPECT_FLOAT_EQ(half.y(), 0.5f);
  EXPECT_EQ(body->getInvMass(), 0.0f);
  EXPECT_EQ(lines.count({"[warn ] ", "has no mesh to collide with; it stands on a unit box"}), 1u);
}

}  // namespace static_object_test
