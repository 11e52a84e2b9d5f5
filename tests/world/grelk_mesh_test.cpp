/*
 * Checks how an indexed mesh grows from triangles: near corners weld when their face normals are
 * close enough, shared normals are averaged, and the plain triangle list keeps the raw input until
 * it is rebuilt from the indices. The cases read the vertex, index and triangle lists side by
 * side, because one added triangle shows up in all three. A last case covers the vertex type and
 * its size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/GrelkMesh.h"

namespace {

using framework::Vector4d;
using grelk::GrelkMesh;
using grelk::MeshVertex;

MeshVertex at(double x, double y, double z, double u = 0.0) {
  return MeshVertex(Vector4d(x, y, z, 0), Vector4d(u, 0, 0, 0));
}

// Two triangles of a fan around the origin whose planes are `degrees` apart
// along the shared edge from (0,0,0) to (1,0,0).
void addHinge(GrelkMesh& mesh, double degrees) {
  // The second triangle's normal comes out as (0, cos r, sin r), exactly r away from the first
  // one's +y. Its corner order matters: swapped, the normal would flip and the angle would become
  // 180 degrees minus r.
  const double r = degrees * std::acos(-1.0) / 180.0;
  mesh.addTriangle(at(0, 0, 0), at(1, 0, 0), at(0, 0, -1));  // normal +y
  mesh.addTriangle(at(0, 0, 0), at(0, -std::sin(r), std::cos(r)), at(1, 0, 0));
}

TEST(GrelkMesh, CoplanarTrianglesShareTheirEdge) {
  GrelkMesh mesh;
  mesh.addTriangle(at(0, 0, 0), at(1, 0, 0), at(0, 0, -1));
  mesh.addTriangle(at(1, 0, 0), at(1, 0, -1), at(0, 0, -1));
  EXPECT_EQ(mesh.getVertexCount(), 4);
  ASSERT_EQ(mesh.getIndexCount(), 6);
  // The six indices run 0, 1, 2, 1, 3, 2: only the corner (1,0,-1) is new.
  EXPECT_EQ(mesh.indices()[3], 1);
  EXPECT_EQ(mesh.indices()[5], 2);
  for (const auto& v : mesh.vertices()) EXPECT_EQ(v.normal, Vector4d(0, 1, 0, 0));
}

TEST(GrelkMesh, VerticesWeldOnlyBelowThirtyDegrees) {
  GrelkMesh sharp;
  addHinge(sharp, 30.001);
  EXPECT_EQ(sharp.getVertexCount(), 6);

  GrelkMesh smooth;
  addHinge(smooth, 29.9);
  EXPECT_EQ(smooth.getVertexCount(), 4);
  const double r = 29.9 * std::acos(-1.0) / 180.0;
  const Vector4d second = Vector4d(0, -std::sin(r), std::cos(r), 0).cross(Vector4d(1, 0, 0, 0)).normalize();
  const Vector4d expected = (Vector4d(0, 1, 0, 0) + second).normalize();
  // Vertex 0 is the origin, which both triangles use, so it holds the unit-length sum of the two
  // face normals.
  const Vector4d shared = smooth.vertices()[0].normal;
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(shared[c], expected[c], 1e-12);
}

TEST(GrelkMesh, WeldingToleranceIsInclusiveAndCoversW) {
  struct Case {
    Vector4d offset;
    bool welded;
  };
  const Case cases[] = {{Vector4d(1e-9, 0, 0, 0), true},
                        {Vector4d(0, 0, -1e-9, 0), true},
                        {Vector4d(3e-9, 0, 0, 0), false},
                        {Vector4d(0, 0, 0, 1e-6), false}};
  // The second triangle also faces +y and its other corners lie far from stored ones, so the
  // offset alone decides: index 3 is 0 when welded, otherwise a new vertex.
  for (const auto& c : cases) {
    GrelkMesh mesh;
    mesh.addTriangle(at(0, 0, 0), at(1, 0, 0), at(0, 0, -1));
    MeshVertex moved = at(0, 0, 0);
    moved.position = moved.position + c.offset;
    mesh.addTriangle(moved, at(-1, 0, 0), at(0, 0, 1));
    EXPECT_EQ(mesh.indices()[3] == 0, c.welded) << c.offset << " w " << c.offset.w;
  }
}

TEST(GrelkMesh, DegenerateTriangleWeldsAndKeepsTheStoredNormal) {
  GrelkMesh mesh;
  mesh.addTriangle(at(0, 0, 0), at(1, 0, 0), at(0, 0, -1));
  mesh.addTriangle(at(0, 0, 0), at(1, 0, 0), at(2, 0, 0));  // zero area
  // Two corners reuse vertices 0 and 1 although this triangle has no direction to compare, and
  // only (2,0,0) is added.
  EXPECT_EQ(mesh.getVertexCount(), 4);
  EXPECT_EQ(mesh.vertices()[0].normal, Vector4d(0, 1, 0, 0));
  EXPECT_EQ(mesh.vertices()[3].normal, Vector4d(0, 0, 0, 0));
}

TEST(GrelkMesh, TriangleListKeepsInputUntilRebuiltFromIndices) {
  GrelkMesh mesh;
  mesh.addTriangle(at(0, 0, 0, 0.25), at(1, 0, 0), at(0, 0, -1));
  mesh.addTriangle(at(0, 0, 0, 0.75), at(0, 0, 1), at(1, 0, 0));
  ASSERT_EQ(mesh.triangles().size(), 2u);
  // As passed: zero normals and the second triangle's own texture coordinate.
  EXPECT_EQ(mesh.triangles()[1][0].normal, Vector4d());
  EXPECT_EQ(mesh.triangles()[1][0].texture.x, 0.75);
  // The welded corner took the stored vertex's texture coordinate.
  EXPECT_EQ(mesh.vertices()[mesh.indices()[3]].texture.x, 0.25);

  // The rebuild replaces the list, so it still has two triangles, not four.
  mesh.buildTriangleList();
  ASSERT_EQ(mesh.triangles().size(), 2u);
  EXPECT_EQ(mesh.triangles()[1][0].texture.x, 0.25);
  EXPECT_EQ(mesh.triangles()[1][0].normal, Vector4d(0, 1, 0, 0));
}

TEST(GrelkMesh, TriangleListIgnoresIndicesOutsideTheVertexList) {
  GrelkMesh mesh;
  mesh.addVertex(at(1, 2, 3));
  // Four indices give one full triangle, and the leftover fourth is dropped. Index 5 has no
  // vertex, so that corner becomes a default one.
  for (int i : {0, 5, -1, 0}) mesh.addIndex(i);
  mesh.buildTriangleList();
  ASSERT_EQ(mesh.triangles().size(), 1u);
  EXPECT_EQ(mesh.triangles()[0][0].position, Vector4d(1, 2, 3, 0));
  EXPECT_EQ(mesh.triangles()[0][1].position, Vector4d());
}

TEST(MeshVertex, BlendedPositionMovesWIntoTheBlend) {
  const MeshVertex v = MeshVertex::blended(Vector4d(1, 2, 3, 0.25), Vector4d(1, 1, 0, 0));
  EXPECT_EQ(v.position, Vector4d(1, 2, 3, 0));
  EXPECT_EQ(v.blend, 0.25);
  EXPECT_EQ(MeshVertex().blend, 1.0);
  static_assert(sizeof(MeshVertex) == 17 * sizeof(double), "seventeen doubles");
}

}  // namespace
