// A water surface made from prepared geometry collides as a static triangle
// mesh holding every triangle of every material, at its surface position.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <memory>

#include "framework/physics/BulletShape.h"
#include "game/entities/SceneType.h"
#include "game/items/objects/Water.h"
#include "game/world/Meshbuilder.h"
#include "tests/items/objects/ObjectsTestSupport.h"

namespace water_test {

using objectstest::Vector4d;

// Builds a water surface from a small hand-made geometry and looks inside the Bullet body made
// from it. The geometry keeps its own local coordinates, while the body's origin carries the
// surface position. Without geometry the water has its scene type but no body.
class WaterSurface : public objectstest::WorldObjectsFixture {};

TEST_F(WaterSurface, CollidesWithEveryTriangleOfItsGeometryAtItsSurface) {
  auto geometry = std::make_shared<grelk::Meshbuilder>();
  // Two materials, a square of two triangles each, side by side.
  for (int id : {0, 1}) {
    // Material 0 covers x from 0 to 2 and material 1 from 2 to 4. Each square is cut along the
    // diagonal from (x, 0) to (x + 2, 2).
    const double x = 2.0 * id;
    geometry->addTriangle(id, Vector4d(x, 0, 0, 0), Vector4d(x + 2, 0, 0, 0), Vector4d(x + 2, 0, 2, 0));
    geometry->addTriangle(id, Vector4d(x, 0, 0, 0), Vector4d(x + 2, 0, 2, 0), Vector4d(x, 0, 2, 0));
  }
  const Vector4d surface(5.0, -3.0, 7.0, 0.0);
  auto water = std::make_shared<grelk::Water>(surface, geometry, processing);
  addEntity(water);
  EXPECT_EQ(water->getSceneType(), grelk::WATER);
  auto body = water->getComponent<framework::bullet::BulletShape>();
  ASSERT_NE(body, nullptr);
  btRigidBody* rigid = body->get();
  ASSERT_NE(rigid, nullptr);
  EXPECT_EQ(rigid->getInvMass(), 0.0f) << "static";
  const btVector3 origin = rigid->getWorldTransform().getOrigin();
  // Compared exactly, since 5, -3 and 7 have exact float values.
  EXPECT_EQ(origin, btVector3(5.0f, -3.0f, 7.0f));
  auto* shape = dynamic_cast<btBvhTriangleMeshShape*>(rigid->getCollisionShape());
  // The casts double as type checks: another kind of shape or mesh store gives null and stops the
  // test before it is used.
  ASSERT_NE(shape, nullptr);
  auto* mesh = dynamic_cast<btTriangleMesh*>(shape->getMeshInterface());
  ASSERT_NE(mesh, nullptr);
  // Two materials with two triangles each make 4; a body built from the first material alone would
  // hold 2.
  EXPECT_EQ(mesh->getNumTriangles(), 4);
}

// A null geometry is accepted input: the entity still joins the world and knows its kind, with no
// shape component.
TEST_F(WaterSurface, WithoutGeometryItIsOnlyItsKind) {
  auto water = std::make_shared<grelk::Water>(Vector4d(), nullptr, processing);
  addEntity(water);
  EXPECT_EQ(water->getSceneType(), grelk::WATER);
  EXPECT_EQ(water->getComponent<framework::bullet::BulletShape>(), nullptr);
}

}  // namespace water_test
