// A material builder welds through its own entry into the mesh and keeps
// the triangles as given in a compact list of its own: its vertices and
// indices must be those of a mesh that is given the same corners through
// GrelkMesh::addTriangle, and its list the positions that mesh keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/rendering/MeshCollection.h"
#include "game/world/MarchingCubes.h"
#include "game/world/Meshbuilder.h"

namespace mesh_builder_test {

using framework::GrelkMesh;
using framework::MeshVertex;
using framework::Vector4d;

const Vector4d kTex[3] = {Vector4d(0, 0, 0, 0), Vector4d(1, 1, 0, 0), Vector4d(1, 0, 0, 0)};
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Corners {
  Vector4d p[3];
};

// A rough surface through a grid of 8 x 8 x 8 cells; w of each corner is
// its density (about 0), or a blend between 0 and 1 when asked.
std::vector<Corners> surface(bool blendInW) {
  std::vector<Vector4d> samples;
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      for (int k = 0; k < 9; ++k) {
        Vector4d p(i * 0.75, j * 0.75, k * 0.75, 0);
        p.w = p.y - 3.0 - 1.2 * std::sin(0.9 * p.x) * std::cos(0.7 * p.z);
        samples.push_back(p);
      }
  std::vector<grelk::SurfaceTriangle> triangles;
  grelk::marchingCubes(8, 8, 8, samples.data(), triangles);
  std::vector<Corners> out;
  for (const auto& t : triangles) {
    Corners c{{t.corner[0], t.corner[1], t.corner[2]}};
    if (blendInW) {
      for (Vector4d& p : c.p) p.w = 0.5 + 0.5 * std::sin(p.x + p.z);
    }
    out.push_back(c);
  }
  return out;
}

// Odd corners: repeated and degenerate triangles, a NaN coordinate, an
// infinite one, and corners a fraction of the weld distance apart.
std::vector<Corners> oddCorners() {
  const Vector4d a(1, 2, 3, 0), b(1, 2, 4, 0), c(2, 2, 3, 0), d(2, 2, 4, 0);
  const Vector4d aNear(1 + 4e-10, 2, 3 - 4e-10, 3e-10);
  return {
      {{a, b, c}}, {{c, b, d}}, {{aNear, b, c}}, {{a, a, a}}, {{a, a, b}},
      {{Vector4d(kNaN, 2, 3, 0), b, c}}, {{Vector4d(1, std::numeric_limits<double>::infinity(), 3, 0), b, c}},
      {{c, b, a}}, {{a, b, c}},
  };
}

struct Case {
  std::string name;
  std::function<std::vector<Corners>()> triangles;
  bool blended;
};

TEST(MaterialBuilder, WeldsAsTheMeshDoesAndKeepsTheGivenPositions) {
  const Case cases[] = {
      {"surface", [] { return surface(false); }, false},
      {"blended surface", [] { return surface(true); }, true},
      {"odd corners", oddCorners, false},
      {"odd corners blended", oddCorners, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Corners> triangles = c.triangles();
    grelk::BuilderImpl builder;
    // Refilled, as the chunk helper refills its builders: nothing of the
    // first fill may remain.
    for (int fill = 0; fill < 2; ++fill) {
      builder.clearTriangles();
      GrelkMesh reference;
      for (const Corners& t : triangles) {
        MeshVertex v[3];
        for (int k = 0; k < 3; ++k) {
          v[k] = c.blended ? MeshVertex::fromBlendedPosition(t.p[k], kTex[k]) : MeshVertex(t.p[k], kTex[k]);
        }
        reference.addTriangle(v[0], v[1], v[2]);
        if (c.blended) {
          builder.addBlendedTriangle(t.p[0], t.p[1], t.p[2]);
        } else {
          builder.addTriangle(t.p[0], t.p[1], t.p[2]);
        }
      }
      const GrelkMesh& mesh = builder.getMesh();
      ASSERT_EQ(mesh.getIndices(), reference.getIndices());
      ASSERT_EQ(mesh.getVertexCount(), reference.getVertexCount());
      ASSERT_LT(mesh.getVertexCount(), static_cast<int>(3 * triangles.size())) << "some corners must weld";
      for (std::size_t i = 0; i < reference.getVertices().size(); ++i) {
        const MeshVertex& got = mesh.getVertices()[i];
        const MeshVertex& want = reference.getVertices()[i];
        // Compared through their bits where a NaN may sit.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "vertex " << i;
      }
      const auto& given = builder.getTriangles();
      ASSERT_EQ(given.size(), reference.getTriangles().size());
      for (std::size_t t = 0; t < given.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
          // Kept in the physics engine's precision, as its mesh will take them.
          const grelk::GivenCorner want = grelk::GivenCorner::of(reference.getTriangles()[t].m_Vertex[k].m_Position);
          EXPECT_EQ(std::memcmp(&given[t].corner[k], &want, sizeof want), 0) << "triangle " << t << " corner " << k;
        }
      }
    }
  }
}

}  // namespace mesh_builder_test
