// Welding, normal smoothing and merging of the game's own mesh records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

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

// The welding rule in its plain form: every stored vertex, in order, is
// compared with every corner not yet welded.
struct ReferenceMesh {
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;

  static bool samePosition(const V& a, const V& b) {
    for (int i = 0; i < 3; ++i) {
      if (!(a[i] >= b[i] - 1e-9 && a[i] <= b[i] + 1e-9)) return false;
    }
    return !(a.w < b.w - 1e-9 || a.w > b.w + 1e-9);
  }
  void addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    const framework::MeshTriangle triangle(a, b, c);
    const V n = framework::triangleNormal(triangle).normalize();
    int index[3] = {-1, -1, -1};
    for (std::size_t k = 0; k < vertices.size(); ++k) {
      for (int corner = 0; corner < 3; ++corner) {
        if (index[corner] != -1) continue;
        if (!samePosition(vertices[k].m_Position, triangle.m_Vertex[corner].m_Position)) continue;
        if (!framework::withinSmoothingAngle(n, vertices[k])) continue;
        index[corner] = static_cast<int>(k);
        vertices[k].m_Normal = (n + vertices[k].m_Normal).normalize();
      }
    }
    for (int corner = 0; corner < 3; ++corner) {
      if (index[corner] != -1) continue;
      index[corner] = static_cast<int>(vertices.size());
      vertices.push_back(triangle.m_Vertex[corner]);
      vertices.back().m_Normal = n;
    }
    indices.insert(indices.end(), index, index + 3);
  }
};

// Corners a few rounding steps or a fraction of the weld distance apart,
// right at the borders of the lookup's cells (1e-4 wide, on whole and on
// half multiples of the width), far from zero and near it, on both sides:
// the mesh must weld exactly the corners the plain rule welds.
TEST(GrelkMesh, WeldsWhatAWalkOverEveryVertexWelds) {
  std::mt19937_64 random(42);
  for (const double magnitude : {0.0, 1.0, 8.0, 1e3, 1e5, 3e5, 1e6, 1e7, 3e7, -0.5, -8.0, -1e5, -3e7})
  for (const double borderShift : {0.0, 0.5}) {
    GrelkMesh mesh;
    ReferenceMesh reference;
    const double firstBorder = (std::round(magnitude / 1e-4) + borderShift) * 1e-4;
    const auto near = [&](double border) {
      double x = border;
      const int steps = static_cast<int>(random() % 9) - 4;
      for (int s = 0; s < std::abs(steps); ++s) x = std::nextafter(x, steps > 0 ? 1e300 : -1e300);
      if (random() % 3 == 0) x += (static_cast<double>(random() % 2001) - 1000.0) * 1.5e-12;
      return x;
    };
    for (int t = 0; t < 400; ++t) {
      // Corners on the plane y = magnitude, so that neighbours pass the
      // smoothing angle and the search decides alone.
      const double bx = firstBorder + 1e-4 * static_cast<double>(random() % 3);
      const double bz = firstBorder + 1e-4 * static_cast<double>(random() % 3);
      MeshVertex corners[3];
      for (MeshVertex& corner : corners) {
        const double dx = 1e-4 * static_cast<double>(random() % 2);
        const double dz = 1e-4 * static_cast<double>(random() % 2);
        corner = at(near(bx + dx), magnitude, near(bz + dz));
      }
      mesh.addTriangle(corners[0], corners[1], corners[2]);
      reference.addTriangle(corners[0], corners[1], corners[2]);
    }
    ASSERT_EQ(mesh.getIndices(), reference.indices) << "around " << magnitude << ", border shift " << borderShift;
    ASSERT_EQ(mesh.getVertexCount(), static_cast<int>(reference.vertices.size()));
    EXPECT_LT(mesh.getVertexCount(), 3 * 400) << "some corners must weld around " << magnitude;
    for (std::size_t i = 0; i < reference.vertices.size(); ++i) {
      EXPECT_EQ(mesh.getVertices()[i].m_Normal, reference.vertices[i].m_Normal) << magnitude << " vertex " << i;
    }
  }
}

// Pairs within the weld distance whose cells, by the rounding of the cell
// division, differ although the later one lies a rounding outside the
// border band of its cell.
TEST(GrelkMesh, WeldsAcrossACellBorderWhateverTheRounding) {
  struct Case {
    double stored;
    double corner;
  };
  for (const Case& c : {Case{107.4482, 107.448199999}, Case{100009.7261, 100009.726099999},
                        Case{100000.0944, 100000.094399999}}) {
    for (int axis = 0; axis < 3; ++axis) {
      const auto place = [axis](double value, double u, double v) {
        V p(u, 0, v, 0);
        if (axis == 0) p = V(value, u, v, 0);
        if (axis == 1) p = V(u, value, v, 0);
        if (axis == 2) p = V(u, v, value, 0);
        return MeshVertex(p, V());
      };
      GrelkMesh mesh;
      mesh.addTriangle(place(c.stored, 0, 0), place(c.stored, 0, 1), place(c.stored, 1, 0));
      mesh.addTriangle(place(c.corner, 0, 0), place(c.corner, 1, 1), place(c.corner, 1, 0));
      EXPECT_EQ(mesh.getIndices()[3], 0) << c.corner << " on axis " << axis;
      EXPECT_EQ(mesh.getIndices()[5], 2) << c.corner << " on axis " << axis;
    }
  }
}

TEST(GrelkMesh, APositionWithANaNCoordinateWeldsToNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    V stored;  // put in as it is, with no normal (which any face may join)
    V corner;
    bool welded;
  };
  const Case cases[] = {
      {"NaN stored, small corner", V(nan, 0, 0, 0), V(0, 0, 0, 0), false},
      {"NaN stored, corner far out", V(nan, 6e11, 0, 0), V(0, 6e11, 0, 0), false},
      {"NaN in the corner", V(0, 0, 0, 0), V(0, nan, 0, 0), false},
      {"both NaN", V(nan, 1, 1, 0), V(nan, 1, 1, 0), false},
      {"beyond the hashed range, equal", V(3e12, 1, 1, 0), V(3e12, 1, 1, 0), true},
      {"beyond the hashed range, apart", V(3e12, 1, 1, 0), V(3e12 + 1.0, 1, 1, 0), false},
      // The fourth component of a corner on an infinite density is NaN.
      {"NaN in the fourth component", V(1, 2, 3, nan), V(1, 2, 3, 0), true},
  };
  for (const Case& c : cases) {
    GrelkMesh mesh;
    MeshVertex stored(c.stored, V());
    mesh.addVertex(stored);
    MeshVertex corner(c.corner, V());
    // A face whose normal is finite even when the corner is not.
    mesh.addTriangle(corner, at(c.corner.x == c.corner.x ? c.corner.x : 0, 5, 1), at(1, 5, 0));
    EXPECT_EQ(mesh.getIndices()[0] == 0, c.welded) << c.name;
  }
}

// Corners drawn from coordinates the lookup cannot cell like the others:
// no number (never welded, kept out of the lookup), infinite, too large to
// scale (keyed by their bits), at zero of either sign, with ordinary ones in
// between. Triangles come from a small pool, so that many repeat and weld.
// The welds must be the plain rule's, and no corner with a NaN coordinate
// may share a vertex.
TEST(GrelkMesh, OddCoordinatesWeldAsTheWalkSaysAndNaNNeverWelds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {nan, inf, 1e15, -1e15, 3e12, 0.0, -0.0, 1e-12, 2.5, 2.5 + 1e-10, -7.0};
  std::mt19937 random(20260101);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(values)) - 1);
  std::vector<MeshVertex> pool;
  for (int t = 0; t < 3 * 40; ++t) pool.push_back(at(values[pick(random)], values[pick(random)], values[pick(random)]));
  std::uniform_int_distribution<int> triangle(0, 39);
  GrelkMesh mesh;
  ReferenceMesh reference;
  for (int t = 0; t < 600; ++t) {
    const int first = 3 * triangle(random);
    mesh.addTriangle(pool[first], pool[first + 1], pool[first + 2]);
    reference.addTriangle(pool[first], pool[first + 1], pool[first + 2]);
  }
  ASSERT_EQ(mesh.getIndices(), reference.indices);
  std::vector<int> uses(mesh.getVertices().size(), 0);
  for (int index : mesh.getIndices()) ++uses[std::size_t(index)];
  int nanVertices = 0, welded = 0;
  for (std::size_t i = 0; i < uses.size(); ++i) {
    const V& p = mesh.getVertices()[i].m_Position;
    welded += uses[i] > 1;
    if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) {
      ++nanVertices;
      EXPECT_EQ(uses[i], 1) << "vertex " << i << " has a NaN coordinate";
    }
  }
  EXPECT_GT(nanVertices, 100);
  EXPECT_GT(welded, 10) << "the other corners must weld among themselves";
}

// One mesh refilled after clear() with meshes much smaller and much larger
// than the one before: the lookup is sized by the last fill, grows in the
// middle of a fill and must forget every cell of the earlier fills. Corners
// come from a small pool of positions, and some differ from a pool corner in
// one component only (x by a step of the weld distance, or w, or only the
// texture coordinates, which do not decide a weld), so that the cells hold
// several vertices; some vertices are appended from outside between the
// triangles. Every fill must weld exactly as the plain rule does.
TEST(GrelkMesh, RefilledMeshesOfChangingSizeWeldAsTheWalkSays) {
  std::mt19937 random(7);
  GrelkMesh mesh;
  for (const int triangles : {40, 900, 15, 2500, 300, 2500}) {
    mesh.clear();
    ReferenceMesh reference;
    std::vector<MeshVertex> pool;
    const int positions = triangles / 2 + 3;
    for (int p = 0; p < positions; ++p) {
      pool.push_back(at(0.37 * (p % 29), 0.5 * std::sin(0.7 * p), 0.41 * (p / 29)));
    }
    std::uniform_int_distribution<int> pick(0, positions - 1);
    const auto corner = [&] {
      MeshVertex v = pool[std::size_t(pick(random))];
      switch (random() % 8) {
        case 0: v.m_Position.x += 2e-9; break;  // just beyond the weld distance
        case 1: v.m_Position.w = 0.25; break;
        case 2: v.m_TexCoords = framework::TextureCoordinates(1, 1); break;
        default: break;
      }
      return v;
    };
    for (int t = 0; t < triangles; ++t) {
      const MeshVertex a = corner(), b = corner(), c = corner();
      mesh.addTriangle(a, b, c);
      reference.addTriangle(a, b, c);
      if (t % 97 == 0) {
        const MeshVertex loose = corner();
        mesh.addVertex(loose);
        reference.vertices.push_back(loose);
      }
    }
    ASSERT_EQ(mesh.getIndices(), reference.indices) << triangles << " triangles";
    ASSERT_EQ(mesh.getVertexCount(), static_cast<int>(reference.vertices.size())) << triangles << " triangles";
    EXPECT_LT(mesh.getVertexCount(), 3 * triangles) << "some corners must weld in " << triangles << " triangles";
    for (std::size_t i = 0; i < reference.vertices.size(); ++i) {
      const MeshVertex& got = mesh.getVertices()[i];
      const MeshVertex& want = reference.vertices[i];
      ASSERT_EQ(got.m_Position, want.m_Position) << triangles << " triangles, vertex " << i;
      ASSERT_EQ(got.m_Normal, want.m_Normal) << triangles << " triangles, vertex " << i;
      ASSERT_EQ(got.m_TexCoords, want.m_TexCoords) << triangles << " triangles, vertex " << i;
    }
  }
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
