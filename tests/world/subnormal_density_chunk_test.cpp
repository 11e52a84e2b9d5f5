// A chunk file is untrusted: two neighbouring densities a subnormal step
// apart (-5e-324 and +5e-324, found by fuzzing) once made the vertex
// between them infinite, which gave the chunk's body a box of no numbers
// (bodies fell through it, rays missed it). The file here is a natural
// chunk written by the game's own chunk writer with those two samples
// changed; it must load and mesh into finite vertices and a finite box.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "game/world/ChunkFile.h"
#include "tests/world/ChunkTestSupport.h"

namespace {

using framework::Vector4d;
using worldtest::ChunkFixture;

using worldtest::kSurfaceChunk;
const double kSmallestSubnormal = std::numeric_limits<double>::denorm_min();  // 5e-324

bool finite(const Vector4d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// The scene factory that looks at what meshing hands over: every render
// vertex and the box around the collision mesh.
class InspectingFactory : public worldtest::FakeSceneFactory {
 public:
  std::shared_ptr<framework::component::NodeComponent> createMeshNode(const Vector4d& corner,
                                                                      const grelk::Meshbuilder& builder,
                                                                      bool rebuilding) override {
    for (const auto& entry : builder.getBuilders()) {
      for (const framework::MeshVertex& v : entry.second.getMesh().getVertices()) {
        ++renderVertices;
        if (!finite(v.m_Position) || !finite(v.m_Normal)) ++notFiniteRenderVertices;
      }
    }
    return FakeSceneFactory::createMeshNode(corner, builder, rebuilding);
  }
  std::shared_ptr<framework::component::Component> createTriangleMeshShape(
      const Vector4d& corner, const Vector4d& vector, std::unique_ptr<btTriangleMesh> mesh) override {
    if (mesh) {
      mesh->calculateAabbBruteForce(boxMin, boxMax);
      collisionTriangles = mesh->getNumTriangles();
    }
    return FakeSceneFactory::createTriangleMeshShape(corner, vector, std::move(mesh));
  }

  int renderVertices = 0;
  int notFiniteRenderVertices = 0;
  int collisionTriangles = 0;
  btVector3 boxMin, boxMax;
};

// The island's surface: a gentle slope through the chunk.
double slope(const Vector4d& p) { return p.y - 3.3 - 0.2 * (p.x - 16.0) + 0.1 * p.z; }

TEST_F(ChunkFixture, NeighbouringDensitiesASubnormalStepApartMeshIntoFiniteVertices) {
  world->island->setShape(slope);
  auto natural = makeChunk(kSurfaceChunk);
  ASSERT_TRUE(natural->getDensityGrid());
  const grelk::DensityLayer& layer = *natural->getDensityGrid();

  // Two vertical neighbours on either side of the surface.
  int below = -1;
  for (int i = 0; i < grelk::kSampleCount && below < 0; ++i) {
    const int y = (i / 9) % 9;
    if (y < 8 && layer[i].w <= 0.0 && layer[i + 9].w > 0.0) below = i;
  }
  ASSERT_GE(below, 0);

  std::vector<unsigned char> image = grelk::encodeChunkFile(true, &layer, nullptr, nullptr, nullptr);
  ASSERT_EQ(image.size(), grelk::kChunkFileHeaderSize + grelk::kDensityLayerBytes);
  const double changed[2] = {-kSmallestSubnormal, kSmallestSubnormal};
  std::memcpy(&image[grelk::kChunkFileHeaderSize + 8 * std::size_t(below)], &changed[0], 8);
  std::memcpy(&image[grelk::kChunkFileHeaderSize + 8 * std::size_t(below + 9)], &changed[1], 8);
  ASSERT_TRUE(grelk::writeChunkFile(natural->getChunkFilePath(), image));

  world->island->generated = 0;
  auto loaded = makeChunk(kSurfaceChunk);
  ASSERT_EQ(world->island->generated, 0) << "the chunk must come from its file";
  ASSERT_TRUE(loaded->getDensityGrid());
  ASSERT_EQ((*loaded->getDensityGrid())[below].w, -kSmallestSubnormal);
  ASSERT_EQ((*loaded->getDensityGrid())[below + 9].w, kSmallestSubnormal);

  auto factory = std::make_shared<InspectingFactory>();
  grelk::MakeChunkMesh mesher(factory);
  ASSERT_TRUE(loaded->buildMesh(mesher));
  EXPECT_GT(factory->renderVertices, 0);
  EXPECT_EQ(factory->notFiniteRenderVertices, 0);
  ASSERT_GT(factory->collisionTriangles, 0);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_TRUE(std::isfinite(factory->boxMin[axis]) && std::isfinite(factory->boxMax[axis])) << "axis " << axis;
    // The box stays around the chunk (samples lie half a cell outside it).
    EXPECT_GE(factory->boxMin[axis], -0.5f) << "axis " << axis;
    EXPECT_LE(factory->boxMax[axis], 8.5f) << "axis " << axis;
  }
}

}  // namespace
