// A dirt bomb saved lying on an island comes back dropped, with its sphere,
// and rests on the terrain's collision mesh where it lay: in the middle of a
// chunk and on the seam between two chunks. The ground is the chunks' own
// kind of body (a triangle mesh made the way the chunks make theirs), in the
// real physics world. (A sphere whose centre starts even a hair below such
// a mesh is pushed down through it, the contact facing away from the side
// the centre is on; a saved bomb's centre is a radius above the ground.)
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <memory>

#include "framework/PhysicsComponent.h"
#include "framework/data/DataMap.h"
#include "framework/physics/BodyCreation.h"
#include "game/entities/SceneType.h"
#include "game/saving/EntityRecordKeys.h"
#include "game/weapons/bombs/DirtBomb.h"
#include "weapons/DirtBombScene.h"

namespace dirt_bomb_loaded_rest_test {

using namespace grelk;
using framework::Vector4d;

constexpr double kChunkSide = 8.0;

class LoadedDirtBombRest : public weapons_test::DirtBombScene {
 protected:

  // A flat chunk of terrain at height 0 whose corner is at x, z: two
  // upward-facing triangles per unit cell, in the chunk's own coordinates.
  void addFlatChunk(double x, double z) {
    auto* mesh = new btTriangleMesh(true, true);
    for (int i = 0; i < kChunkSide; ++i) {
      for (int k = 0; k < kChunkSide; ++k) {
        const btVector3 a(i, 0, k), b(i, 0, k + 1), c(i + 1, 0, k), d(i + 1, 0, k + 1);
        mesh->addTriangle(a, b, c);
        mesh->addTriangle(c, b, d);
      }
    }
    addBodyEntity(Vector4d(x, 0.0, z, 0.0), GRID, createTriangleMeshShape(Vector4d(x, 0.0, z, 0.0), 0.0, mesh));
  }

  // The entity of a record of a dirt bomb lying at the position, as a chunk
  // file holds it.
  std::shared_ptr<framework::Entity> loadLyingBomb(const Vector4d& at) {
    auto map = std::make_shared<framework::data::DataMap>();
    EntityRecordKeys keys;
    keys.type = DIRT_BOMB_TOOL;
    keys.position = framework::Vector3d(at);
    keys.inventoryType = ITEM_DIRT_BOMB;
    writeEntityRecordKeys(*map, "Entity_0", keys);
    return saver.loadEntity("Entity_0", map, processing);
  }
};

TEST_F(LoadedDirtBombRest, ComesBackDroppedAndRestsOnTheChunkMeshInsideAChunkAndOnASeam) {
  addFlatChunk(-kChunkSide, -kChunkSide / 2);
  addFlatChunk(0.0, -kChunkSide / 2);
  struct Case {
    const char* where;
    Vector4d at;
  };
  // Saved at rest (its centre a radius, 0.48, above the ground), or while
  // still falling: it stays on the mesh, or comes down onto it and stays.
  const Case cases[] = {{"at rest inside a chunk", {4.3, 0.48, 0.3, 0.0}},
                        {"falling inside a chunk", {2.0, 1.0, -2.0, 0.0}},
                        {"falling onto the seam of two chunks", {0.0, 1.0, 0.3, 0.0}}};
  std::vector<std::shared_ptr<BombInventory>> bombs;
  for (const Case& c : cases) {
    auto bomb = std::dynamic_pointer_cast<BombInventory>(loadLyingBomb(c.at));
    ASSERT_NE(nullptr, bomb) << c.where;
    bringUp(bomb);
    bombs.push_back(bomb);
  }
  simulateSeconds(3.0);
  for (std::size_t i = 0; i < bombs.size(); ++i) {
    SCOPED_TRACE(cases[i].where);
    const auto body = bombs[i]->getPhysics();
    ASSERT_NE(nullptr, body) << "dropped again with its sphere";
    EXPECT_TRUE(inWorld(body));
    EXPECT_EQ(DIRT_BOMB_TOOL, bombs[i]->getSceneType());
    const btVector3 centre = originOf(body);
    // On the mesh, a radius above it: not sunk into it or fallen through,
    // not hanging above it.
    EXPECT_NEAR(0.48, centre.y(), 0.05);
    EXPECT_NEAR(cases[i].at.x, centre.x(), 0.05);
    EXPECT_NEAR(cases[i].at.z, centre.z(), 0.05);
    EXPECT_NEAR(0.0, velocityOf(body).length(), 0.05) << "at rest";
  }
}

}  // namespace dirt_bomb_loaded_rest_test
