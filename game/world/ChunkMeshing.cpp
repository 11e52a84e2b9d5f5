#include "game/world/ChunkMeshing.h"

#include <vector>

#include "game/world/MarchingCubes.h"
#include "game/world/TerrainMaterials.h"

namespace grelk {

namespace {

constexpr double kLowHeight = -2.0;    // below: the rock-and-grass band
constexpr double kLevelHeight = -3.0;  // the level band reaches down to here

void registerMaterial(Meshbuilder& builder, int id) { builder.setMaterial(id, terrainMaterial(id)); }

// The squared near and far distances of the blend of a blended material.
struct BlendRange {
  double nearSquared, farSquared;
};

bool blendRangeOf(int material, BlendRange& range) {
  switch (material) {
    case kMaterialNearRenew: range = {4.0, 9.0}; return true;
    case kMaterialNearRenewLevel: range = {4.0, 16.0}; return true;
    case kMaterialTouchesRenew: range = {0.0, 1.0}; return true;
    default: return false;
  }
}

}  // namespace

int slotOfLayerCode(int code) {
  for (int slot = 0; slot < 4; ++slot) {
    if (kLayerCodes[slot] == code) return slot;
  }
  return -1;
}

void buildLevelsOfDetail(const ChunkMeshSource& source, LevelBuilders& builders) {
  builders = LevelBuilders();
  if (source.terrain) {
    meshDensityLayer(builders[0], *source.terrain, source.corner, source.island, 1);
    meshDensityLayer(builders[1], *source.terrain, source.corner, source.island, 2);
    meshDensityLayer(builders[2], *source.terrain, source.corner, source.island, 4);
    meshUniformLayer(builders[3], *source.terrain, source.corner);
  }
  if (source.lower) meshLowerLayer(builders[0], *source.lower, source.corner);
}

void meshDensityLayer(Meshbuilder& builder, const DensityLayer& layer, const Vector4d& corner,
                      const ChunkIsland* island, int step) {
  registerMaterial(builder, kMaterialRock);
  registerMaterial(builder, kMaterialLowTerrain);
  std::vector<MeshTriangle> triangles;
  polygoniseChunk(layer.data(), triangles, step);
  for (int id : {kMaterialRandomIsland, kMaterialFixedIsland, kMaterialNearRenew, kMaterialNearRenewLevel,
                 kMaterialLevel, kMaterialTouchesRenew, kMaterialIsland6, kMaterialIsland6Low, kMaterialIsland5}) {
    registerMaterial(builder, id);
  }
  for (const auto& triangle : triangles) addTerrainTriangle(triangle, corner, island, builder);
}

void meshUniformLayer(Meshbuilder& builder, const DensityLayer& layer, const Vector4d& corner) {
  registerMaterial(builder, kMaterialCoarsest);
  std::vector<MeshTriangle> triangles;
  polygoniseChunk(layer.data(), triangles, 8);
  for (const auto& triangle : triangles) addUniformTriangle(triangle, corner, kMaterialCoarsest, builder);
}

void meshLowerLayer(Meshbuilder& builder, const DensityLayer& layer, const Vector4d& corner) {
  registerMaterial(builder, kMaterialBridge);
  std::vector<MeshTriangle> triangles;
  marchingCubes(framework::math::kChunkCells, framework::math::kChunkCells, framework::math::kChunkCells, layer.data(), triangles);
  for (const auto& triangle : triangles) addUniformTriangle(triangle, corner, kMaterialBridge, builder);
}

int chooseTerrainMaterial(const MeshTriangle& triangle, const ChunkIsland* island) {
  bool someLow = false, allLow = true, someAboveLevel = false;
  for (const auto& vertex : triangle.m_Vertex) {
    const double y = vertex.m_Position.y;
    someLow = someLow || y < kLowHeight;
    allLow = allLow && y < kLowHeight;
    someAboveLevel = someAboveLevel || y >= kLevelHeight;
  }
  const int number = island ? island->getIslandNumber() : 0;
  if (island && number == 5) return kMaterialIsland5;
  if (island && number == 6) return someLow ? kMaterialIsland6Low : kMaterialIsland6;
  int m;
  if (allLow) {
    m = kMaterialLowTerrain;
  } else {
    m = island && island->isRandomIsland() ? kMaterialRandomIsland : kMaterialFixedIsland;
  }
  if (someLow && someAboveLevel) m = kMaterialLevel;
  const Vector4d& a = triangle.m_Vertex[0].m_Position;
  const Vector4d& b = triangle.m_Vertex[1].m_Position;
  const Vector4d& c = triangle.m_Vertex[2].m_Position;
  if (nearIslandPoint(island, a, b, c)) {
    if (m == kMaterialRandomIsland || m == kMaterialFixedIsland) m = kMaterialNearRenew;
    if (touchesIslandPoint(island, a, b, c)) return kMaterialTouchesRenew;
    if (m == kMaterialLevel) m = kMaterialNearRenewLevel;
  }
  return m;
}

void addTerrainTriangle(const MeshTriangle& triangle, const Vector4d& corner, const ChunkIsland* island,
                        Meshbuilder& builder) {
  const int m = chooseTerrainMaterial(triangle, island);
  BlendRange range{};
  if (!blendRangeOf(m, range)) {
    addUniformTriangle(triangle, corner, m, builder);
    return;
  }
  Vector4d corners[3];
  for (int v = 0; v < 3; ++v) {
    const Vector4d& world = triangle.m_Vertex[v].m_Position;
    corners[v] = world - corner;
    corners[v].w = island ? island->getRenewFactor(range.nearSquared, range.farSquared, world) : 1.0;
  }
  builder.addBlendedTriangle(m, corners[2], corners[1], corners[0]);
}

void addUniformTriangle(const MeshTriangle& triangle, const Vector4d& corner, int id, Meshbuilder& builder) {
  builder.addTriangle(id, triangle.m_Vertex[2].m_Position - corner, triangle.m_Vertex[1].m_Position - corner,
                      triangle.m_Vertex[0].m_Position - corner);
}

bool touchesIslandPoint(const ChunkIsland* island, const Vector4d& a, const Vector4d& b, const Vector4d& c) {
  return island && (island->isNearRenewPoint1(a) || island->isNearRenewPoint1(b) || island->isNearRenewPoint1(c));
}

bool nearIslandPoint(const ChunkIsland* island, const Vector4d& a, const Vector4d& b, const Vector4d& c) {
  return island && (island->isNearRenewPoint3(a) || island->isNearRenewPoint3(b) || island->isNearRenewPoint3(c));
}

}  // namespace grelk
