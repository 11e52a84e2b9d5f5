// Welding, normal smoothing and merging of the game's own mesh records.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/rendering/MeshCollection.h"

namespace {

using framework::GrelkMesh;
using framework::GrelkMeshCollection;
using framework::MeshVertex;
using V = framework::GrelkVector<4, double, 0>;

MeshVertex at(double x, double y, double z, double u = 0, double v = 0) {
  return MeshVertex(V(x, y, z, 0), V(u, v, 0, 0));
}

void expectNear(const V& a, const V& b, double eps = 1e-9) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
  EXPECT_NEAR(a.w, b.w, eps);
}

// A second triangle sharing the edge (0,0,0)-(1,0,0) with the flat triangle
// (0,0,0) (0,0,1) (1,0,0), folded up about that edge by the given angle.
void addFoldedPair(GrelkMesh& mesh, double degrees) {
  mesh.addTriangle(at(0, 0, 0), at(0, 0, 1), at(1, 0, 0));  // normal (0, 1, 0)
  const double a = degrees * M_PI / 180.0;
  mesh.addTriangle(at(0, 0, 0), at(1, 0, 0), at(0, std::sin(a), -std::cos(a)));
}

TEST(GrelkMesh, CoplanarTrianglesShareTheirEdgeWithTheFaceNormal) {
  GrelkMesh mesh;
  mesh.addTriangle(at(0, 0, 0), at(0, 0, 1), at(1, 0, 0));
  mesh.addTriangle(at(1, 0, 0), at(0, 0, 1), at(1, 0, 1));
  EXPECT_EQ(mesh.getVertexCount(), 4);
  EXPECT_EQ(mesh.getIndices(), (std::vector<int>{0, 1, 2, 2, 1, 3}));
  for (const MeshVertex& v : mesh.getVertices()) expectNear(v.m_Normal, V(0, 1, 0, 0));
  EXPECT_EQ(mesh.getTriangles().size(), 2u);
}

TEST(GrelkMesh, SmoothingStopsAtThirtyDegrees) {
  struct Case {
    double foldDegrees;  // angle between the two face normals
    int vertices;
  };
  for (const Case& c : {Case{29.9, 4}, Case{30.1, 6}, Case{90.0, 6}}) {
    GrelkMesh mesh;
    addFoldedPair(mesh, c.foldDegrees);
    EXPECT_EQ(mesh.getVertexCount(), c.vertices) << c.foldDegrees;
  }
  GrelkMesh mesh;
  addFoldedPair(mesh, 20.0);
  const double a = 20.0 * M_PI / 180.0;
  const V second(0, std::cos(a), std::sin(a), 0);  // the second face's normal
  const V expected = (V(0, 1, 0, 0) + second).normalize();
  expectNear(mesh.getVertices()[0].m_Normal, expected);
}

TEST(GrelkMesh, WeldingToleranceIsInclusiveAndCoversTheFourthComponent) {
  struct Case {
    V offset;
    bool welded;
  };
  const Case cases[] = {{V(0.5e-9, 0, 0, 0), true},
                        {V(0, 0, 0, 0.9e-9), true},
                        {V(2e-9, 0, 0, 0), false},
                        {V(0, 0, 0, 2e-9), false}};
  for (const Case& c : cases) {
    GrelkMesh mesh;
    mesh.addTriangle(at(0, 0, 0), at(0, 0, 1), at(1, 0, 0));
    MeshVertex moved = at(0, 0, 0);
    moved.m_Position = moved.m_Position + c.offset;
    mesh.addTriangle(moved, at(0, 0, -1), at(-1, 0, 0));
    EXPECT_EQ(mesh.getIndices()[3] == 0, c.welded) << c.offset.x << " " << c.offset.w;
  }
}

TEST(GrelkMesh, WeldedCornerKeepsTheStoredVertexButTheTriangleListKeepsTheInput) {
  GrelkMesh mesh;
  mesh.addTriangle(at(0, 0, 0, 0.1, 0.2), at(0, 0, 1), at(1, 0, 0));
  mesh.addTriangle(at(0, 0, 0, 0.9, 0.9), at(0, 0, -1), at(-1, 0, 0));
  EXPECT_EQ(mesh.getIndices()[3], 0);
  EXPECT_DOUBLE_EQ(mesh.getVertices()[0].m_TexCoords.x, 0.1);
  EXPECT_DOUBLE_EQ(mesh.getTriangles()[1].m_Vertex[0].m_TexCoords.x, 0.9);
  // Input vertices carry zero normals; only after rebuilding does the list
  // show the welded, smoothed vertices.
  expectNear(mesh.getTriangles()[1].m_Vertex[0].m_Normal, V(0, 0, 0, 0));
  mesh.buildTriangleList();
  expectNear(mesh.getTriangles()[1].m_Vertex[0].m_Normal, V(0, 1, 0, 0));
  EXPECT_DOUBLE_EQ(mesh.getTriangles()[1].m_Vertex[0].m_TexCoords.x, 0.1);
}

TEST(GrelkMesh, DegenerateTriangleWeldsWithoutChangingTheStoredNormal) {
  GrelkMesh mesh;
  mesh.addTriangle(at(0, 0, 0), at(0, 0, 1), at(1, 0, 0));
  mesh.addTriangle(at(0, 0, 0), at(0, 0, 0), at(0, 0, 0));
  EXPECT_EQ(mesh.getVertexCount(), 3);
  expectNear(mesh.getVertices()[0].m_Normal, V(0, 1, 0, 0));
}

TEST(GrelkMeshCollection, MergeOffsetsLaterIndicesAndRefusesEmptyResults) {
  auto first = std::make_shared<GrelkMesh>();
  first->addTriangle(at(0, 0, 0), at(0, 0, 1), at(1, 0, 0));
  auto second = std::make_shared<GrelkMesh>();
  for (int i = 0; i < 4; ++i) second->addVertex(at(5 + i, 0, 0));
  for (int i : {0, 1, 2, 1, 3, 2}) second->addIndex(i);

  GrelkMeshCollection collection;
  collection.addMesh(first);
  collection.addMesh(second);
  const auto merged = collection.merge();
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->getVertexCount(), 7);
  EXPECT_EQ(merged->getIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 4, 6, 5}));
  ASSERT_EQ(merged->getTriangles().size(), 3u);
  EXPECT_DOUBLE_EQ(merged->getTriangles()[2].m_Vertex[1].m_Position.x, 8.0);

  EXPECT_FALSE(GrelkMeshCollection().merge());
  GrelkMeshCollection noIndices;
  auto bare = std::make_shared<GrelkMesh>();
  bare->addVertex(at(1, 2, 3));
  noIndices.addMesh(bare);
  EXPECT_FALSE(noIndices.merge());
}

TEST(MeshVertex, BlendedPositionMovesTheFourthComponentIntoTheBlendValue) {
  const MeshVertex v = MeshVertex::fromBlendedPosition(V(1, 2, 3, 0.25), V(0.5, 0.5, 0, 0));
  EXPECT_DOUBLE_EQ(v.m_Position.w, 0.0);
  EXPECT_DOUBLE_EQ(v.m_Blend, 0.25);
  EXPECT_DOUBLE_EQ(MeshVertex().m_Blend, 1.0);
}

}  // namespace
