/*
 * Meshes a chunk by streaming its density layers through marching cubes into four Meshbuilders,
 * one per level of detail. Each pass first registers the material ids it may need with the
 * builder, then runs marching cubes with a sink that forwards each triangle as it is produced. The
 * terrain sink picks a material per triangle from world heights and the island, while the uniform
 * sink uses one fixed id. Both paths end by moving the corners from world space to chunk space and
 * handing them over in reverse order. Material choice and renew distances need world positions, so
 * they must be settled before that shift.
 */
#include "game/world/ChunkMeshing.h"

#include <array>
#include <memory>
#include <vector>

#include "game/scene/GameAssetHandles.h"
#include "game/world/MarchingCubes.h"
#include "game/world/TerrainMaterials.h"

namespace grelk {

namespace {

constexpr double kLowHeight = -2.0;    // below: the rock-and-grass band
constexpr double kLevelHeight = -3.0;  // the level band reaches down to here

// The material handles of one meshing pass, each read once: a read takes
// and gives back a reference count, and a pass registers some fifty ids.
// The handles are those the pass was given (empty without any).
class MaterialHandles {
 public:
  // Holds a plain pointer, so the assets must outlive this object; buildLevelsOfDetail makes one
  // per pass and drops it at the end.
  explicit MaterialHandles(const GameAssetHandles* assets) : m_Assets(assets) {}

  // The id indexes the arrays unchecked, so it must lie in 0..31. The reference points into this
  // object and is valid only as long as it lives.
  const std::shared_ptr<framework::Material>& operator[](int id) {
    std::shared_ptr<framework::Material>& handle = m_Handles[static_cast<std::size_t>(id)];
    if (!m_Read[static_cast<std::size_t>(id)]) {
      if (m_Assets) handle = terrainMaterial(m_Assets->materials, id);
      m_Read[static_cast<std::size_t>(id)] = true;
    }
    return handle;
  }

 private:
  const GameAssetHandles* m_Assets;
  std::array<std::shared_ptr<framework::Material>, 32> m_Handles;
  // Kept apart from the handles because an empty handle is also a valid result: testing the handle
  // itself would repeat the read for an id that has no material.
  std::array<bool, 32> m_Read{};
};

void registerMaterial(Meshbuilder& builder, MaterialHandles& handles, int id) { builder.setMaterial(id, handles[id]); }

void meshDensityLayer(Meshbuilder& builder, MaterialHandles& handles, const DensityLayer& layer,
                      const Vector4d& corner, const ChunkIsland* island, int step);
void meshUniformLayer(Meshbuilder& builder, MaterialHandles& handles, const DensityLayer& layer,
                      const Vector4d& corner);
void meshLowerLayer(Meshbuilder& builder, MaterialHandles& handles, const DensityLayer& layer, const Vector4d& corner);

// The squared near and far distances of the blend of a blended material.
struct BlendRange {
  // Squares of distances: 4 and 9 mean the blend runs between distances 2 and 3 from a renew
  // point.
  double nearSquared, farSquared;
};

// True exactly for the materials that need a blend weight per corner; on false, range is left as
// it was.
bool blendRangeOf(int material, BlendRange& range) {
  switch (material) {
    case kMaterialNearRenew: range = {4.0, 9.0}; return true;
    case kMaterialNearRenewLevel: range = {4.0, 16.0}; return true;
    case kMaterialTouchesRenew: range = {0.0, 1.0}; return true;
    default: return false;
  }
}

}  // namespace

// Code 4 gives slot 2. Code 0, which LayerChoice uses for no layer, gives -1, so check the result
// before indexing with it.
int slotOfLayerCode(int code) {
  for (int slot = 0; slot < 4; ++slot) {
    if (kLayerCodes[slot] == code) return slot;
  }
  return -1;
}

void buildLevelsOfDetail(const ChunkMeshSource& source, LevelBuilders& builders) {
  // All four are emptied even when a layer is absent, otherwise a reused builder would keep the
  // previous chunk's triangles.
  for (Meshbuilder& builder : builders) builder.clear();
  MaterialHandles handles(source.assets);
  if (source.terrain) {
    meshDensityLayer(builders[0], handles, *source.terrain, source.corner, source.island, 1);
    meshDensityLayer(builders[1], handles, *source.terrain, source.corner, source.island, 2);
    meshDensityLayer(builders[2], handles, *source.terrain, source.corner, source.island, 4);
    meshUniformLayer(builders[3], handles, *source.terrain, source.corner);
  }
  // Adds to the same builder as the step 1 terrain, so it must come after the clearing. The
  // coarser levels get no lower layer.
  if (source.lower) meshLowerLayer(builders[0], handles, *source.lower, source.corner);
}

namespace {

// Marching cubes' triangles go straight into the builder, with no list in
// between (the builder welds its own normals).
class TerrainSink final : public SurfaceSink {
 public:
  // Corner and builder are kept by reference, so a sink must not outlive the call that made it.
  TerrainSink(const Vector4d& corner, const ChunkIsland* island, Meshbuilder& builder)
      : m_Corner(corner), m_Island(island), m_Builder(builder) {}
  void addTriangle(const Vector4d& a, const Vector4d& b, const Vector4d& c) override {
    addTerrainTriangle(a, b, c, m_Corner, m_Island, m_Builder);
  }

 private:
  const Vector4d& m_Corner;
  const ChunkIsland* m_Island;
  Meshbuilder& m_Builder;
};

class UniformSink final : public SurfaceSink {
 public:
  UniformSink(const Vector4d& corner, int id, Meshbuilder& builder) : m_Corner(corner), m_Id(id), m_Builder(builder) {}
  void addTriangle(const Vector4d& a, const Vector4d& b, const Vector4d& c) override {
    addUniformTriangle(a, b, c, m_Corner, m_Id, m_Builder);
  }

 private:
  const Vector4d& m_Corner;
  int m_Id;
  Meshbuilder& m_Builder;
};

void meshDensityLayer(Meshbuilder& builder, MaterialHandles& handles, const DensityLayer& layer,
                      const Vector4d& corner, const ChunkIsland* island, int step) {
  registerMaterial(builder, handles, kMaterialRock);
  registerMaterial(builder, handles, kMaterialLowTerrain);
  // A triangle's material is known only once marching cubes delivers it, so the candidates are
  // registered up front, used or not.
  for (int id : {kMaterialRandomIsland, kMaterialFixedIsland, kMaterialNearRenew, kMaterialNearRenewLevel,
                 kMaterialLevel, kMaterialTouchesRenew, kMaterialIsland6, kMaterialIsland6Low, kMaterialIsland5}) {
    registerMaterial(builder, handles, id);
  }
  TerrainSink sink(corner, island, builder);
  polygoniseChunk(layer.data(), sink, step);
}

void meshUniformLayer(Meshbuilder& builder, MaterialHandles& handles, const DensityLayer& layer,
                      const Vector4d& corner) {
  registerMaterial(builder, handles, kMaterialCoarsest);
  UniformSink sink(corner, kMaterialCoarsest, builder);
  polygoniseChunk(layer.data(), sink, 8);
}

void meshLowerLayer(Meshbuilder& builder, MaterialHandles& handles, const DensityLayer& layer, const Vector4d& corner) {
  registerMaterial(builder, handles, kMaterialBridge);
  UniformSink sink(corner, kMaterialBridge, builder);
  marchingCubes(framework::math::kChunkCells, framework::math::kChunkCells, framework::math::kChunkCells, layer.data(), sink);
}

}  // namespace

int chooseTerrainMaterial(const SurfaceTriangle& triangle, const ChunkIsland* island) {
  return chooseTerrainMaterial(triangle.corner[0], triangle.corner[1], triangle.corner[2], island);
}

// The order of a, b and c does not matter. Heights decide first, then closeness to a renew point
// may replace the result.
int chooseTerrainMaterial(const Vector4d& a, const Vector4d& b, const Vector4d& c, const ChunkIsland* island) {
  bool someLow = false, allLow = true, someAboveLevel = false;
  for (const Vector4d* position : {&a, &b, &c}) {
    const double y = position->y;
    someLow = someLow || y < kLowHeight;
    allLow = allLow && y < kLowHeight;
    someAboveLevel = someAboveLevel || y >= kLevelHeight;
  }
  const int number = island ? island->getIslandNumber() : 0;
  // Islands 5 and 6 return here, so their triangles never take a renew material and are never
  // blended.
  if (island && number == 5) return kMaterialIsland5;
  if (island && number == 6) return someLow ? kMaterialIsland6Low : kMaterialIsland6;
  int m;
  if (allLow) {
    m = kMaterialLowTerrain;
  } else {
    m = island && island->isRandomIsland() ? kMaterialRandomIsland : kMaterialFixedIsland;
  }
  // Also overrides kMaterialLowTerrain: heights -2.5, -2.6, -2.7 are all low yet reach above -3,
  // so they become level. Heights -4, -4, -1 do too, while -4, -5, -6 stay low terrain.
  if (someLow && someAboveLevel) m = kMaterialLevel;
  if (nearIslandPoint(island, a, b, c)) {
    if (m == kMaterialRandomIsland || m == kMaterialFixedIsland) m = kMaterialNearRenew;
    // Touching wins over every height band, low terrain included. A low terrain triangle that is
    // merely near keeps its material.
    if (touchesIslandPoint(island, a, b, c)) return kMaterialTouchesRenew;
    if (m == kMaterialLevel) m = kMaterialNearRenewLevel;
  }
  return m;
}

void addTerrainTriangle(const SurfaceTriangle& triangle, const Vector4d& corner, const ChunkIsland* island,
                        Meshbuilder& builder) {
  addTerrainTriangle(triangle.corner[0], triangle.corner[1], triangle.corner[2], corner, island, builder);
}

void addTerrainTriangle(const Vector4d& a, const Vector4d& b, const Vector4d& c, const Vector4d& corner,
                        const ChunkIsland* island, Meshbuilder& builder) {
  const int m = chooseTerrainMaterial(a, b, c, island);
  BlendRange range{};
  // Materials without a blend range need no weights and take the plain path.
  if (!blendRangeOf(m, range)) {
    addUniformTriangle(a, b, c, corner, m, builder);
    return;
  }
  const Vector4d* world[3] = {&a, &b, &c};
  Vector4d corners[3];
  for (int v = 0; v < 3; ++v) {
    corners[v] = *world[v] - corner;
    // The blend weight travels in w, so it is set after the subtraction, which writes the whole
    // vector. Distance is measured from the world position, since the shifted corner is relative
    // to the chunk.
    corners[v].w = island ? island->getRenewFactor(range.nearSquared, range.farSquared, *world[v]) : 1.0;
  }
  // Same reversed order as in addUniformTriangle; the two must agree, or blended and plain
  // triangles would face opposite ways.
  builder.addBlendedTriangle(m, corners[2], corners[1], corners[0]);
}

void addUniformTriangle(const SurfaceTriangle& triangle, const Vector4d& corner, int id, Meshbuilder& builder) {
  addUniformTriangle(triangle.corner[0], triangle.corner[1], triangle.corner[2], corner, id, builder);
}

void addUniformTriangle(const Vector4d& a, const Vector4d& b, const Vector4d& c, const Vector4d& corner, int id,
                        Meshbuilder& builder) {
  builder.addTriangle(id, c - corner, b - corner, a - corner);
}

// One corner within reach is enough. Only corners are tested, not the face between them, so the
// answer can differ between sample steps.
bool touchesIslandPoint(const ChunkIsland* island, const Vector4d& a, const Vector4d& b, const Vector4d& c) {
  return island && (island->isNearRenewPoint1(a) || island->isNearRenewPoint1(b) || island->isNearRenewPoint1(c));
}

bool nearIslandPoint(const ChunkIsland* island, const Vector4d& a, const Vector4d& b, const Vector4d& c) {
  return island && (island->isNearRenewPoint3(a) || island->isNearRenewPoint3(b) || island->isNearRenewPoint3(c));
}

}  // namespace grelk
