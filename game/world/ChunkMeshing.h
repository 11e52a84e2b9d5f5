#pragma once
// Turning a chunk's density layers into meshes, one Meshbuilder per level of
// detail, without any engine: the engine side (scene nodes and the collision
// body) only consumes the builders.
//
//   code 1  terrain at sample step 1, plus the lower (bridge) layer
//   code 2  terrain at step 2
//   code 4  terrain at step 4
//   code 8  terrain as one cube (material 18)
//
// Terrain triangles take a material from their heights and the chunk's
// island; every builder gets the vertices in the reverse of marching cubes'
// order and relative to the chunk corner.
#include <array>

#include "framework/math/GrelkVector.h"
#include "framework/rendering/MeshCollection.h"
#include "game/world/ChunkIsland.h"
#include "game/world/GridStructure.h"
#include "game/world/MarchingCubes.h"
#include "game/world/Meshbuilder.h"

namespace grelk {

struct GameAssetHandles;

// The layer codes of the four levels of detail, in slot order.
constexpr std::array<int, 4> kLayerCodes = {1, 2, 4, 8};

// The slot of a layer code (0..3), or -1 for any other code.
int slotOfLayerCode(int code);

struct ChunkMeshSource {
  const DensityLayer* terrain = nullptr;
  const DensityLayer* lower = nullptr;
  Vector4d corner;
  const ChunkIsland* island = nullptr;
  // Where the terrain materials come from; none leaves them empty.
  const GameAssetHandles* assets = nullptr;
};

using LevelBuilders = std::array<Meshbuilder, 4>;

// Steps 1 to 3 of a meshing pass: the four builders of a chunk. The
// builders are cleared first and keep their memory, so a caller that meshes
// chunk after chunk into the same builders stops allocating.
void buildLevelsOfDetail(const ChunkMeshSource& source, LevelBuilders& builders);

// A triangle's material and its entry into the builder; the corners a, b,
// c as marching cubes gives them (world positions).
int chooseTerrainMaterial(const SurfaceTriangle& triangle, const ChunkIsland* island);
int chooseTerrainMaterial(const Vector4d& a, const Vector4d& b, const Vector4d& c, const ChunkIsland* island);
void addTerrainTriangle(const SurfaceTriangle& triangle, const Vector4d& corner, const ChunkIsland* island,
                        Meshbuilder& builder);
void addTerrainTriangle(const Vector4d& a, const Vector4d& b, const Vector4d& c, const Vector4d& corner,
                        const ChunkIsland* island, Meshbuilder& builder);
void addUniformTriangle(const SurfaceTriangle& triangle, const Vector4d& corner, int id, Meshbuilder& builder);
void addUniformTriangle(const Vector4d& a, const Vector4d& b, const Vector4d& c, const Vector4d& corner, int id,
                        Meshbuilder& builder);

// Some of the three world positions lies within distance 1 (touches) or 3
// (near) of a renew point of the island; false without an island.
bool touchesIslandPoint(const ChunkIsland* island, const Vector4d& a, const Vector4d& b, const Vector4d& c);
bool nearIslandPoint(const ChunkIsland* island, const Vector4d& a, const Vector4d& b, const Vector4d& c);

}  // namespace grelk
