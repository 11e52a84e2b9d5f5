/*
 * Turns density samples of a chunk into triangles and checks their material, position, winding and
 * number at each level of detail. The material choice is tried first on single triangles, with a
 * fake island supplying the island kind and the renew points. The later tests fill a layer from a
 * simple height function and pass it to buildLevelsOfDetail, which fills four builders, one per
 * slot, each keyed by material id. The results are then read back as kept triangles, welded render
 * mesh, engine buffers and collision mesh.
 */
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <cmath>
#include <vector>

#include "framework/rendering/IrrlichtInclude.h"
#include "framework/rendering/Material.h"
#include "game/scene/GameAssetHandles.h"
#include "game/world/ChunkMeshing.h"
#include "game/world/TerrainMaterials.h"
#include "game/world/MarchingCubes.h"
#include "tests/world/FakeIsland.h"

namespace {

using framework::ChunkIndex;
using framework::MeshTriangle;
using framework::Vector4d;
using grelk::DensityLayer;
using grelk::SurfaceTriangle;
using worldtest::FakeIsland;

// Only the heights vary; the footprint stays at 0,0 then 1,0 then 0,1 in x and z, so distances to
// a renew point can be worked out by hand.
SurfaceTriangle triangleAtHeights(double a, double b, double c) {
  return SurfaceTriangle{{Vector4d(0, a, 0, 0), Vector4d(1, b, 0, 0), Vector4d(0, c, 1, 0)}, Vector4d()};
}

// A terrain layer of a chunk whose samples stand where the game puts them.
DensityLayer layerOf(const ChunkIndex& index, double (*density)(const Vector4d&)) {
  DensityLayer layer(index, grelk::kTerrainLayerOffset);
  const Vector4d corner = framework::math::chunkCorner(index);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      for (int k = 0; k < 9; ++k) {
        // Nine samples from -0.5 to 7.5 past the corner bound eight cells of one unit on each
        // axis.
        Vector4d p = corner + Vector4d(i - 0.5, j - 0.5, k - 0.5, 0);
        // The sample keeps its position in x, y, z and its density in w, so the function must run
        // before w is overwritten.
        p.w = density(p);
        layer.at(i, j, k) = p;
      }
  return layer;
}

TEST(ChunkMeshing, MaterialFollowsHeightsAndIsland) {
  FakeIsland fixed(3, false), random(-1, true), six(6, false), five(5, false);
  struct Case {
    const char* name;
    SurfaceTriangle triangle;
    const FakeIsland* island;
    int material;
  };
  // On an ordinary island a vertex is low below -2: one at -2.1 is enough for 11, while -2.0 stays
  // with 3 or 2. Three vertices at -3.5 give 8. Island 6 picks 20 or 19 by the same limit, and
  // island 5 gives 21 even at -9.
  const Case cases[] = {
      {"level band, fixed", triangleAtHeights(-2.5, -2.5, -2.5), &fixed, 11},
      {"all low", triangleAtHeights(-3.5, -3.5, -3.5), &fixed, 8},
      {"high, fixed", triangleAtHeights(0, 0, 0), &fixed, 3},
      {"high, random", triangleAtHeights(0, 0, 0), &random, 2},
      {"high, no island", triangleAtHeights(0, 0, 0), nullptr, 3},
      {"one low, one above -3", triangleAtHeights(-2.1, -1.0, 0.0), &fixed, 11},
      {"exactly -2 is not low", triangleAtHeights(-2.0, -2.0, -2.0), &fixed, 3},
      {"island 6, one vertex at -2.1", triangleAtHeights(-2.1, 5, 5), &six, 20},
      {"island 6, none low", triangleAtHeights(-2.0, 5, 5), &six, 19},
      {"island 5", triangleAtHeights(-9, -9, -9), &five, 21},
  };
  for (const auto& c : cases) EXPECT_EQ(grelk::chooseTerrainMaterial(c.triangle, c.island), c.material) << c.name;
}

TEST(ChunkMeshing, RenewPointsBlendTheTerrainNearThem) {
  FakeIsland island(3, false);
  island.renewPoints.push_back(Vector4d(0, 0.5, 0, 0));  // 0.5 from the first vertex
  const SurfaceTriangle touching = triangleAtHeights(0, 0, 0);
  EXPECT_EQ(grelk::chooseTerrainMaterial(touching, &island), 12);

  // Near (within 3) but not touching: 9 from 3, 10 from 11.
  island.renewPoints = {Vector4d(0, 2.5, 0, 0)};
  EXPECT_EQ(grelk::chooseTerrainMaterial(triangleAtHeights(0, 0.1, 0.1), &island), 9);
  // The vertices lie 2.5, about 2.69 and 3.5 from the point, so the triangle counts as near
  // although one of them is outside 3.
  island.renewPoints = {Vector4d(0, -2.5, -2.5, 0)};
  EXPECT_EQ(grelk::chooseTerrainMaterial(triangleAtHeights(-2.5, -2.5, -2.5), &island), 10);

  // Touching: the vertex 0.5 away gets blend 0.5^2 / 1 = 0.25, alpha 63.
  island.renewPoints = {Vector4d(0, 0.5, 0, 0)};
  grelk::Meshbuilder builder;
  const Vector4d corner(-8, 0, 8, 0);
  SurfaceTriangle t = triangleAtHeights(0, 0, 0);
  for (auto& position : t.corner) position = position + corner;
  // The triangle was moved into world space, so the point moves with it and is still 0.5 above the
  // first vertex. The stored positions have the corner taken off again.
  island.renewPoints = {Vector4d(-8, 0.5, 8, 0)};
  grelk::addTerrainTriangle(t, corner, &island, builder);
  const auto& mesh = builder.getBuilders().at(12).getMesh();
  ASSERT_EQ(mesh.getVertexCount(), 3);
  // Reversed order: the first stored vertex is the triangle's last corner.
  EXPECT_EQ(mesh.getVertices()[2].m_Position, Vector4d(0, 0, 0, 0));
  EXPECT_DOUBLE_EQ(mesh.getVertices()[2].m_Blend, 0.25);
  irr::scene::SMeshBuffer* buffer = builder.getBuilders().at(12).makeMeshBuffer();
  ASSERT_EQ(buffer->getVertexCount(), 3u);
  // 0.25 x 255 is 63.75, and the fraction is cut off rather than rounded.
  EXPECT_EQ(buffer->Vertices[2].Color.getAlpha(), 63u);
  EXPECT_EQ(buffer->Vertices[2].Color.getRed(), 0u);
  // The buffer is reference counted and the test holds the reference it was given, so it must drop
  // it.
  buffer->drop();
}

TEST(ChunkMeshing, BuildersHoldEveryTerrainMaterialInIdOrder) {
  const ChunkIndex index(2, 0, -1, 0);
  FakeIsland island(3, false);
  const DensityLayer terrain = layerOf(index, [](const Vector4d& p) { return p.y - 3.3; });
  // The density is negative between y 0.3 and 1.7, a slab with samples at 0.5 and 1.5 inside it,
  // so the lower layer has a surface to mesh.
  const DensityLayer lower = layerOf(index, [](const Vector4d& p) { return std::fabs(p.y - 1.0) - 0.7; });

  grelk::LevelBuilders terrainOnly;
  grelk::buildLevelsOfDetail({&terrain, nullptr, framework::math::chunkCorner(index), &island}, terrainOnly);
  // The ids are registered whether or not they have triangles: the flat sheet fills only material
  // 3, yet each of these levels yields 11 buffers. The position of a buffer therefore depends on
  // the list and not on the terrain.
  const std::vector<int> terrainIds = {2, 3, 8, 9, 10, 11, 12, 16, 19, 20, 21};
  for (int slot = 0; slot < 3; ++slot) {
    std::vector<int> ids;
    for (const auto& entry : terrainOnly[slot].getBuilders()) ids.push_back(entry.first);
    EXPECT_EQ(ids, terrainIds) << "code " << grelk::kLayerCodes[slot];
    irr::scene::SMesh mesh;
    terrainOnly[slot].addMeshBuffersTo(mesh);
    EXPECT_EQ(mesh.getMeshBufferCount(), 11u);
  }
  // The coarsest slot does not follow the list; it holds material 18 alone.
  ASSERT_EQ(terrainOnly[3].getBuilders().size(), 1u);
  EXPECT_EQ(terrainOnly[3].getBuilders().begin()->first, 18);

  grelk::LevelBuilders withLower;
  grelk::buildLevelsOfDetail({&terrain, &lower, framework::math::chunkCorner(index), &island}, withLower);
  std::vector<int> ids;
  for (const auto& entry : withLower[0].getBuilders()) ids.push_back(entry.first);
  // Id 17 sorts between 16 and 19, so a lower layer moves the buffers of 19, 20 and 21 one place
  // on.
  EXPECT_EQ(ids, (std::vector<int>{2, 3, 8, 9, 10, 11, 12, 16, 17, 19, 20, 21}));
  EXPECT_TRUE(withLower[0].getBuilders().at(17).getMesh().getVertexCount() > 0);
  EXPECT_EQ(withLower[1].getBuilders().count(17), 0u) << "the bridge layer is meshed at full detail only";
}

// The builders carry the materials of the handles the pass was given, and
// none without them: nothing is looked up behind the caller's back.
TEST(ChunkMeshing, BuildersCarryTheMaterialsOfTheHandlesGiven) {
  const ChunkIndex index(2, 0, -1, 0);
  FakeIsland island(3, false);
  const DensityLayer terrain = layerOf(index, [](const Vector4d& p) { return p.y - 3.3; });
  const DensityLayer lower = layerOf(index, [](const Vector4d& p) { return std::fabs(p.y - 1.0) - 0.7; });
  grelk::GameAssetHandles handles;
  grelk::GameMaterials& m = handles.materials;
  unsigned kind = 300;
  for (auto* field : {&m.materialDrovenWoodRock, &m.materialDrovenWoodOil, &m.materialRockGrass,
                      &m.materialMixDrovenWood, &m.materialLevelRockGrass, &m.materialMixDirt, &m.materialRock,
                      &m.materialSandPebbles, &m.blackMaterial, &m.materialSoilDroven, &m.materialSoilDirt,
                      &m.materialMarbleGrey}) {
    *field = std::make_shared<framework::Material>(kind++);
  }
  const grelk::GameAssetHandles* const passes[] = {&handles, nullptr};
  for (const grelk::GameAssetHandles* given : passes) {
    SCOPED_TRACE(given ? "handles given" : "no handles");
    grelk::LevelBuilders builders;
    grelk::buildLevelsOfDetail({&terrain, &lower, framework::math::chunkCorner(index), &island, given}, builders);
    for (int slot = 0; slot < 4; ++slot) {
      // An empty builder would let the loop below pass without checking anything.
      ASSERT_FALSE(builders[slot].getBuilders().empty());
      for (const auto& entry : builders[slot].getBuilders()) {
        const auto expected = given ? grelk::terrainMaterial(given->materials, entry.first) : nullptr;
        EXPECT_EQ(entry.second.getMaterial(), expected) << "material id " << entry.first << ", code "
                                                        << grelk::kLayerCodes[slot];
        if (given) {
          // The expected value comes from terrainMaterial too, so an id it does not know would be
          // null on both sides and pass the comparison above.
          EXPECT_NE(entry.second.getMaterial(), nullptr) << "material id " << entry.first;
        }
      }
    }
  }
}

// The flat surface at y 3.3 lands in material 3 at every level, relative to
// the corner and turned the reverse of marching cubes.
TEST(ChunkMeshing, TrianglesAreReversedAndRelativeToTheCorner) {
  // A corner away from the origin makes a forgotten subtraction show up in the positions.
  const ChunkIndex index(-1, 0, 3, 0);
  const Vector4d corner = framework::math::chunkCorner(index);
  const DensityLayer terrain = layerOf(index, [](const Vector4d& p) { return p.y - 3.3; });
  grelk::LevelBuilders builders;
  grelk::buildLevelsOfDetail({&terrain, nullptr, corner, nullptr}, builders);

  std::vector<MeshTriangle> expected;
  grelk::polygoniseChunk(terrain.data(), expected, 1);
  const auto& given = builders[0].getBuilders().at(3).getTriangles();
  const auto& mesh = builders[0].getBuilders().at(3).getMesh();
  ASSERT_EQ(given.size(), expected.size());
  for (std::size_t t = 0; t < expected.size(); ++t) {
    for (int v = 0; v < 3; ++v) {
      // Corner 0 is matched with marching cubes vertex 2, corner 1 with 1 and corner 2 with 0.
      // GivenCorner::of puts the expected position in the builder's own form, so the comparison
      // can be exact.
      const grelk::GivenCorner want = grelk::GivenCorner::of(expected[t].m_Vertex[2 - v].m_Position - corner);
      EXPECT_EQ(given[t].corner[v].x, want.x);
      EXPECT_EQ(given[t].corner[v].y, want.y);
      EXPECT_EQ(given[t].corner[v].z, want.z);
    }
  }
  // A flat sheet of 8 x 8 cells welds into 9 x 9 vertices with upward normals
  // (the builders turn the faces back toward the air).
  EXPECT_EQ(mesh.getVertexCount(), 81);
  for (const auto& v : mesh.getVertices()) EXPECT_NEAR(v.m_Normal.y, 1.0, 1e-12);
  // Two triangles per cell: 8 x 8 cells give 128, steps of two give 4 x 4 x 2 = 32, and steps of
  // four give 2 x 2 x 2 = 8. The last slot has one cell and so 2.
  const std::size_t perLevel[] = {128, 32, 8};
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(builders[slot].getBuilders().at(3).getTriangles().size(), perLevel[slot]);
  }
  EXPECT_EQ(builders[3].getBuilders().at(18).getTriangles().size(), 2u);

  btTriangleMesh collision(true, false);
  builders[0].addToTriangleMesh(&collision);
  // Welding merges vertices but drops no triangle, so the count equals that of the finest level.
  EXPECT_EQ(collision.getNumTriangles(), 128);
}

TEST(ChunkMeshing, AirAndEmptyChunksGiveNoTriangles) {
  const ChunkIndex index(0, 0, 0, 0);
  // A constant positive density never changes sign, so there is no surface to cross.
  const DensityLayer air = layerOf(index, [](const Vector4d&) { return 1.0; });
  grelk::LevelBuilders builders;
  grelk::buildLevelsOfDetail({&air, nullptr, Vector4d(), nullptr}, builders);
  for (const auto& b : builders) EXPECT_FALSE(b.hasTriangles());
  // The same builders are used again, so this also shows that a pass without layers leaves nothing
  // of the previous one.
  grelk::buildLevelsOfDetail({nullptr, nullptr, Vector4d(), nullptr}, builders);
  for (const auto& b : builders) EXPECT_TRUE(b.getBuilders().empty());
  // An empty builder still makes an (empty) engine buffer.
  irr::scene::SMesh mesh;
  grelk::Meshbuilder registered;
  // Registering an id without a material or triangles is enough to get a buffer.
  registered.setMaterial(16, nullptr);
  registered.addMeshBuffersTo(mesh);
  ASSERT_EQ(mesh.getMeshBufferCount(), 1u);
  EXPECT_EQ(mesh.getMeshBuffer(0)->getVertexCount(), 0u);
  EXPECT_EQ(grelk::slotOfLayerCode(4), 2);
  // 3 is not a layer code, and the answer is -1 rather than the slot of a neighbouring code.
  EXPECT_EQ(grelk::slotOfLayerCode(3), -1);
}

}  // namespace
