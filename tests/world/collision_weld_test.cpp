// The chunk's collision mesh is welded through a hash of positions; the mesh
// that comes out must be the very mesh Bullet's own duplicate removal makes
// (vertex order, indices), since that is what the physics side was built on.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "game/world/ChunkMeshing.h"
#include "game/world/Meshbuilder.h"
#include "tests/world/FakeIsland.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;

struct Triangle {
  btVector3 a, b, c;
};

// A builder's corners as the collision mesh takes them, handed to Bullet's
// own duplicate removal: what the welded collision mesh must equal.
// Positions in doubles or a builder's kept corners (already floats).
template <class Position>
void addAsBulletWould(btTriangleMesh& mesh, const Position& a, const Position& b, const Position& c) {
  const auto floats = [](const Position& p) { return btVector3(btScalar(p.x), btScalar(p.y), btScalar(p.z)); };
  mesh.addTriangle(floats(a), floats(b), floats(c), true);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// What a mesh holds, bit for bit: the vertices as raw coordinate bits (so
// that -0 and +0, and NaNs, are told apart) and the indices.
struct MeshImage {
  std::vector<std::uint32_t> vertexBits;
  std::vector<int> indices;
  int triangles = 0;
  bool operator==(const MeshImage& o) const {
    return vertexBits == o.vertexBits && indices == o.indices && triangles == o.triangles;
  }
};

std::uint32_t bitsOf(btScalar value) {
  const float f = static_cast<float>(value);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

MeshImage imageOf(const btTriangleMesh& mesh) {
  MeshImage image;
  const btIndexedMesh& part = mesh.getIndexedMeshArray()[0];
  for (int i = 0; i < part.m_numVertices; ++i) {
    const auto* xyz = reinterpret_cast<const btScalar*>(part.m_vertexBase + std::size_t(i) * part.m_vertexStride);
    for (int k = 0; k < 3; ++k) image.vertexBits.push_back(bitsOf(xyz[k]));
  }
  for (int i = 0; i < part.m_numTriangles * 3; ++i) {
    if (part.m_indexType == PHY_SHORT) {
      image.indices.push_back(reinterpret_cast<const unsigned short*>(part.m_triangleIndexBase)[i]);
    } else {
      image.indices.push_back(static_cast<int>(reinterpret_cast<const unsigned int*>(part.m_triangleIndexBase)[i]));
    }
  }
  image.triangles = mesh.getNumTriangles();
  return image;
}

std::string describe(const MeshImage& image) {
  std::string out = std::to_string(image.vertexBits.size() / 3) + " vertices, indices";
  for (int i : image.indices) out += " " + std::to_string(i);
  return out;
}

// The two layouts Bullet offers (32/16-bit indices, 4/3-component vertices).
struct Layout {
  bool use32bitIndices;
  bool use4componentVertices;
};
const Layout kLayouts[] = {{true, true}, {false, false}, {true, false}, {false, true}};

// Bullet's own result and the welder's for the same triangles, optionally
// after triangles added to both meshes without any welding.
void expectSameAsBullet(const std::vector<Triangle>& triangles, const char* name,
                        const std::vector<Triangle>& alreadyThere = {}) {
  for (const Layout& layout : kLayouts) {
    btTriangleMesh bullet(layout.use32bitIndices, layout.use4componentVertices);
    btTriangleMesh welded(layout.use32bitIndices, layout.use4componentVertices);
    for (const Triangle& t : alreadyThere) {
      bullet.addTriangle(t.a, t.b, t.c, false);
      welded.addTriangle(t.a, t.b, t.c, false);
    }
    for (const Triangle& t : triangles) bullet.addTriangle(t.a, t.b, t.c, true);
    grelk::CollisionMeshWelder welder(welded);
    for (const Triangle& t : triangles) welder.addTriangle(t.a, t.b, t.c);
    const MeshImage expected = imageOf(bullet);
    const MeshImage actual = imageOf(welded);
    EXPECT_TRUE(actual == expected) << name << " (32-bit " << layout.use32bitIndices << ", 4 components "
                                    << layout.use4componentVertices << "): Bullet " << describe(expected)
                                    << "; welded " << describe(actual);
  }
}

TEST(CollisionMeshWelder, GivesBulletsOwnDuplicateRemoval) {
  const btVector3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const float next1 = std::nextafter(1.0f, 2.0f);
  struct Case {
    const char* name;
    std::vector<Triangle> triangles;
  };
  const Case cases[] = {
      {"two triangles sharing an edge", {{o, x, y}, {y, x, btVector3(1, 1, 0)}}},
      {"the same triangle twice", {{o, x, y}, {o, x, y}}},
      {"one corner three times", {{x, x, x}, {o, x, o}}},
      {"-0 and +0 are one coordinate",
       {{btVector3(-0.0f, 2, 3), x, y},
        {btVector3(0.0f, 2, 3), btVector3(0, 2, -0.0f), y},
        {btVector3(0, -0.0f, 0), o, btVector3(-0.0f, -0.0f, -0.0f)}}},
      {"neighbouring floats stay apart", {{x, btVector3(next1, 0, 0), y}, {btVector3(next1, 0, 0), x, y}}},
      {"a NaN corner is never merged",
       {{btVector3(kNaN, 0, 0), x, y},
        {btVector3(kNaN, 0, 0), x, btVector3(kNaN, 0, 0)},
        {o, btVector3(0, kNaN, 0), z}}},
      {"an infinite corner is never merged",
       {{btVector3(kInf, 0, 0), x, y}, {btVector3(kInf, 0, 0), btVector3(-kInf, 1, 0), btVector3(-kInf, 1, 0)}}},
      // Differences whose square underflows count as none in Bullet's test.
      {"coordinates next to zero", {{btVector3(1e-30f, 0, 0), btVector3(2e-30f, 0, 0), btVector3(0, 1e-25f, 0)},
                                    {btVector3(0, 0, 0), btVector3(-1e-30f, 0, 0), btVector3(0, 0, 3e-24f)},
                                    {btVector3(0, 0, 1e-10f), btVector3(0, 0, 1e-10f), btVector3(0, 0, 2e-10f)}}},
      {"large and negative coordinates",
       {{btVector3(-1e30f, 5, 5), btVector3(1e30f, 5, 5), btVector3(-7.25f, -1e-3f, 8)},
        {btVector3(1e30f, 5, 5), btVector3(-7.25f, -1e-3f, 8), btVector3(-1e30f, 5, 5)}}},
  };
  for (const Case& c : cases) expectSameAsBullet(c.triangles, c.name);
}

TEST(CollisionMeshWelder, VerticesAlreadyInTheMeshAreFoundFirst) {
  const btVector3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
  // Stored twice without welding: Bullet's search returns the first copy.
  expectSameAsBullet({{x, y, btVector3(2, 2, 2)}, {o, btVector3(1e-31f, 0, 0), y}}, "stored before",
                     {{o, x, o}, {btVector3(kNaN, 1, 0), y, x}});
}

// Many corners drawn from a few troublesome coordinates, so that every kind
// of near and exact duplicate meets every other in many orders.
TEST(CollisionMeshWelder, AgreesWithBulletOnManyMixedCorners) {
  const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-30f, -2e-30f, 1e-20f, 0.5f, kNaN, kInf};
  std::mt19937 random(20261214);
  std::uniform_int_distribution<int> pick(0, int(std::size(values)) - 1);
  const auto corner = [&] { return btVector3(values[pick(random)], values[pick(random)], values[pick(random)]); };
  for (int round = 0; round < 5; ++round) {
    std::vector<Triangle> triangles;
    for (int t = 0; t < 300; ++t) triangles.push_back({corner(), corner(), corner()});
    expectSameAsBullet(triangles, ("round " + std::to_string(round)).c_str());
  }
}

TEST(CollisionMeshWelder, AWeldingDistanceIsLeftToBullet) {
  const std::vector<Triangle> triangles = {{btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0)},
                                           {btVector3(0.01f, 0, 0), btVector3(1, 0.02f, 0), btVector3(0, 1, 5)}};
  btTriangleMesh bullet, welded;
  bullet.m_weldingThreshold = welded.m_weldingThreshold = 0.001f;
  for (const Triangle& t : triangles) bullet.addTriangle(t.a, t.b, t.c, true);
  grelk::CollisionMeshWelder welder(welded);
  for (const Triangle& t : triangles) welder.addTriangle(t.a, t.b, t.c);
  EXPECT_EQ(imageOf(bullet).indices, (std::vector<int>{0, 1, 2, 0, 1, 3}));
  EXPECT_TRUE(imageOf(welded) == imageOf(bullet)) << describe(imageOf(welded));
}

// A real chunk: every material's triangles into one collision mesh, as the
// meshing pass builds it, against Bullet's duplicate removal of the same
// triangles in the same order.
TEST(CollisionMeshWelder, AChunksCollisionMeshIsBulletsOwn) {
  const ChunkIndex index(3, 0, 1, 0);
  const Vector4d corner = framework::math::chunkCorner(index);
  worldtest::FakeIsland island(3, false);
  island.renewPoints.push_back(corner + Vector4d(4, 3, 4, 0));  // blended materials beside plain ones
  grelk::DensityLayer terrain(index, grelk::kTerrainLayerOffset);
  grelk::DensityLayer lower(index, grelk::kTerrainLayerOffset);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      for (int k = 0; k < 9; ++k) {
        Vector4d p = corner + Vector4d(i - 0.5, j - 0.5, k - 0.5, 0);
        p.w = p.y - 2.0 - 1.5 * std::sin(0.7 * p.x) * std::cos(0.9 * p.z);
        terrain.at(i, j, k) = p;
        p.w = std::fabs(p.y - 6.0) - 0.6;  // a bridge slab
        lower.at(i, j, k) = p;
      }
  grelk::LevelBuilders builders;
  grelk::buildLevelsOfDetail({&terrain, &lower, corner, &island}, builders);
  ASSERT_GT(builders[0].getBuilders().at(17).getTriangles().size(), 0u);

  btTriangleMesh welded(true, true);
  builders[0].addToTriangleMesh(&welded);
  btTriangleMesh bullet(true, true);
  int materialsWithTriangles = 0;
  for (const auto& entry : builders[0].getBuilders()) {
    const auto& triangles = entry.second.getTriangles();
    materialsWithTriangles += !triangles.empty();
    for (const auto& t : triangles) addAsBulletWould(bullet, t.corner[0], t.corner[1], t.corner[2]);
  }
  ASSERT_GE(materialsWithTriangles, 3) << "the chunk should weld across materials";
  const MeshImage expected = imageOf(bullet);
  ASSERT_GT(expected.triangles, 100);
  ASSERT_LT(expected.vertexBits.size() / 3, std::size_t(expected.triangles) * 3) << "shared corners were merged";
  EXPECT_TRUE(imageOf(welded) == expected) << describe(imageOf(welded));
}

// The render mesh welds corners up to 1e-9 apart, but the collision mesh
// keeps every position whose floats differ (Bullet compares floats). A
// corner welded to a render vertex from a slightly different position must
// still get its own collision vertex; one at the render vertex's very
// position (+0 and -0 alike) shares it.
TEST(CollisionMeshWelder, CornersWeldedFromNearbyPositionsKeepTheirOwnFloats) {
  // Halfway between the floats 1 and 1 + 2^-23: just below rounds to 1,
  // just above to the next float, and both are within the weld distance.
  const double half = 1.0 + std::ldexp(1.0, -24);
  const double below = half - 2e-10, above = half + 3e-10;
  ASSERT_NE(static_cast<float>(below), static_cast<float>(above));
  // One plane, one winding: the render mesh welds by position alone.
  const Vector4d o(0, 0, 0, 0), x(1, 0, 0, 0), far(2, 1, 0, 0);
  const Vector4d lowCorner(below, 1, 0, 0), highCorner(above, 1, 0, 0);
  const Vector4d minusZero(-0.0, 0, 0, 0);
  const std::vector<std::vector<Vector4d>> triangles = {
      {o, x, lowCorner},   {x, highCorner, o}, {lowCorner, o, x},  {highCorner, x, far},
      {minusZero, x, far}, {o, x, far},        {highCorner, o, x}, {lowCorner, highCorner, far}};
  grelk::Meshbuilder builder;
  for (const auto& t : triangles) builder.addTriangle(0, t[0], t[1], t[2]);
  ASSERT_EQ(builder.getBuilders().at(0).getMesh().getVertexCount(), 4) << "the render mesh should weld";

  btTriangleMesh welded(true, true), bullet(true, true);
  builder.addToTriangleMesh(&welded);
  for (const auto& t : triangles) addAsBulletWould(bullet, t[0], t[1], t[2]);
  const MeshImage expected = imageOf(bullet);
  ASSERT_EQ(expected.vertexBits.size() / 3, 5u) << describe(expected);
  EXPECT_TRUE(imageOf(welded) == expected) << describe(imageOf(welded));
}

// Triangles handed over with the render vertex of each corner: a corner
// at the very floats of the last one at its render vertex reuses that
// one's stored vertex, any other is looked up, and a corner that matches
// nothing in Bullet's test (an infinite or NaN coordinate) gets a vertex of
// its own every time, whichever render vertex it names.
TEST(CollisionMeshWelder, RenderVerticesOnlyShortenTheSearch) {
  const btVector3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
  const btVector3 farAway(kInf, 0, 0), noNumber(0, kNaN, 0), minusZero(-0.0f, 0, 0);
  const btVector3 nextToX(std::nextafter(1.0f, 2.0f), 0, 0);
  struct RenderTriangle {
    btVector3 corner[3];
    int render[3];
  };
  struct Case {
    const char* name;
    std::vector<RenderTriangle> triangles;
  };
  const Case cases[] = {
      {"shared render vertices", {{{o, x, y}, {0, 1, 2}}, {{y, x, btVector3(1, 1, 0)}, {2, 1, 3}}}},
      {"an infinite corner named twice", {{{farAway, x, y}, {0, 1, 2}}, {{farAway, x, y}, {0, 1, 2}}}},
      {"a NaN corner named twice", {{{noNumber, x, y}, {0, 1, 2}}, {{o, noNumber, x}, {3, 0, 1}}}},
      {"other floats at one render vertex", {{{x, o, y}, {0, 1, 2}}, {{nextToX, o, y}, {0, 1, 2}}, {{x, y, o}, {0, 2, 1}}}},
      {"-0 and +0 at one render vertex", {{{o, x, y}, {0, 1, 2}}, {{minusZero, y, x}, {0, 2, 1}}}},
      {"a render vertex outside the mesh", {{{o, x, y}, {0, 1, 7}}, {{y, x, o}, {-1, 1, 0}}}},
  };
  for (const Case& c : cases) {
    btTriangleMesh welded(true, true), bullet(true, true);
    grelk::CollisionMeshWelder welder(welded);
    welder.startRenderMesh(4);
    for (const RenderTriangle& t : c.triangles) {
      welder.addRenderTriangle(t.corner, t.render);
      bullet.addTriangle(t.corner[0], t.corner[1], t.corner[2], true);
    }
    EXPECT_TRUE(imageOf(welded) == imageOf(bullet))
        << c.name << ": welded " << describe(imageOf(welded)) << "; Bullet " << describe(imageOf(bullet));
  }
}

}  // namespace
