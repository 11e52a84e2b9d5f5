#pragma once
// Marching cubes: turns a grid of density samples into the triangles of the
// surface where the density is 0. A sample is a Vector4d: position in x, y,
// z (read from the sample, so the grid need not be regular) and the density
// in w. A density <= 0 is inside the solid; > 0, and a density that is not
// a number, is outside.
//
// A grid of nx x ny x nz cells holds (nx + 1)(ny + 1)(nz + 1) samples, first
// index slowest: sample (i, j, k) is element (i (ny + 1) + j)(nz + 1) + k.
// Chunk layers are such grids with 8 cells per axis (729 samples).
//
// Each function comes in two output forms with the same triangles: the
// compact SurfaceTriangle that the chunk mesher reads, and the full
// MeshTriangle record of the mesh collection.
//
// Pure functions, no state, safe on any thread.
#include <vector>

#include "framework/math/GrelkVector.h"
#include "framework/rendering/MeshCollection.h"

namespace grelk {

using framework::MeshTriangle;
using framework::Vector4d;

// One triangle of the surface: the corners in output order (x, y, z and the
// density left in w, about 0) and the flat face normal (unit length or zero,
// w = 0). What a MeshTriangle of marching cubes holds, without the fields
// it leaves at their defaults.
struct SurfaceTriangle {
  Vector4d corner[3];
  Vector4d normal;
};

// Cells per side of a chunk polygonised at a sample step: 1 -> 8, 2 -> 4,
// 4 -> 2, anything else -> 1.
int cellsForStep(int step);

// Whether polygoniseChunk accepts a step (1, 2, 4 or 8).
bool isSupportedStep(int step);

// Polygonises a chunk's 729 samples at a level of detail: every step-th
// sample per axis (indices 0, step, ..., 8), no averaging. Replaces the
// content of triangles. A step other than 1, 2, 4 or 8 selects no valid
// subgrid: the list is left empty, a warning is logged and the result is
// false.
bool polygoniseChunk(const Vector4d* samples, std::vector<SurfaceTriangle>& triangles, int step);
bool polygoniseChunk(const Vector4d* samples, std::vector<MeshTriangle>& triangles, int step);

// Receives a chunk's triangles one at a time, in the order and with the
// corners the lists hold, but no face normal: for callers that build meshes
// of their own and would only copy the list once more and drop its normals.
class SurfaceSink {
 public:
  virtual void addTriangle(const Vector4d& a, const Vector4d& b, const Vector4d& c) = 0;

 protected:
  ~SurfaceSink() = default;
};
bool polygoniseChunk(const Vector4d* samples, SurfaceSink& sink, int step);

// Polygonises a grid of nx x ny x nz cells. Replaces the content of
// triangles; cells come out in visiting order (i outermost, k innermost),
// and each cell's triangles in table order with the corners reversed
// (vertex 0 on the table's third edge). Only position and a flat face
// normal are written; the other fields keep their defaults. Non-positive
// sizes give no triangles.
void marchingCubes(int nx, int ny, int nz, const Vector4d* samples, std::vector<SurfaceTriangle>& triangles);
void marchingCubes(int nx, int ny, int nz, const Vector4d* samples, std::vector<MeshTriangle>& triangles);
void marchingCubes(int nx, int ny, int nz, const Vector4d* samples, SurfaceSink& sink);

// The point on the edge from a to b where the density is 0:
// a + (b - a) / (db - da) * (0 - da) on all four components; a itself when
// the densities are equal. A density that is not a number is taken as air
// (1.0); an infinite density puts the point on the other corner. Where that
// quotient is not finite although a and b are (densities a subnormal step
// apart), the point is a (1 - t) + b t with t = -da / (db - da) held to
// 0..1, so the result is finite whenever the positions are.
Vector4d interpolateVertex(const Vector4d& a, const Vector4d& b);

}  // namespace grelk
