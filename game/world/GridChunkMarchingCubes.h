#pragma once
// The chunk entity of the game (scene type 1): the voxel layers of one
// 8 x 8 x 8 chunk, generated from its island, edited, meshed at four levels
// of detail with marching cubes, and kept in its chunk file.
//
//   terrain layer  generated, edited, meshed at steps 1, 2, 4 and as one cube
//   lower layer    bridges are written into it; edited with the terrain;
//                  meshed at full detail with material 17
//   second layer,  only the chunk-file reader creates them and the writer
//   block layer    writes them back; blocks can be placed and removed
//
// Everything runs on the chunk helper's worker unless said otherwise; the
// readiness answer (message 209) runs on the asker's thread.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/families/PositionFamilies.h"
#include "game/entities/SceneType.h"
#include "game/world/ChunkFile.h"
#include "game/world/ChunkIsland.h"
#include "game/world/GridChunkBase.h"
#include "game/world/GridStructure.h"
#include "game/saving/KeptEntityRecords.h"

namespace framework::component {
class Component;
class NodeComponent;
}  // namespace framework::component

namespace grelk {

class MakeChunkMesh;

// True for chunk indices outside the fixed island zones: |z| > 4, x > 260,
// or x strictly inside one of the gaps between the numbered islands.
bool isOutsideIslandZone(const ChunkIndex& index);

// How long a chunk waits for another thread's answer (the entity query and
// the surface ray) before it gives up with "not found". Loading waits for
// nothing: its entities come back in an asynchronous reply.
constexpr int kChunkAnswerTimeoutMs = 5000;

class GridChunkMarchingCubes : public GridChunkBase<8, 8, 8> {
 public:
  using NodePtr = std::shared_ptr<framework::component::NodeComponent>;
  // The collision component (the physics layer's triangle-mesh body).
  using PhysicsPtr = std::shared_ptr<framework::component::Component>;
  using LayerPtr = std::shared_ptr<DensityLayer>;

  static constexpr unsigned kSceneType = GRID;

  // Adds the init hook generate() and the start hook onStarted().
  GridChunkMarchingCubes(const ChunkIndex& index, const std::shared_ptr<TerraGen>& terrain, ChunkWorld* world,
                         const std::shared_ptr<framework::Processing>& processing);
  ~GridChunkMarchingCubes() override;

  // Life.
  virtual void generate();
  void onStarted();

  // Meshing (the builders are MakeChunkMesh's).
  bool buildMesh(MakeChunkMesh& mesher) override;
  void takeMeshResult(MakeChunkMesh& mesher);
  bool applyMeshes(MakeChunkMesh& mesher);
  void remeshAndSave(MakeChunkMesh& mesher);
  void rebuild(MakeChunkMesh& mesher);
  void showLayers(int layer, int secondLayer) override;

  // Terrain edits: a sample is inside when radius - |sample - centre| > 0.
  bool fillSphere(const Vector4d& centre, MakeChunkMesh& mesher, double radius);
  bool carveSphere(const Vector4d& centre, MakeChunkMesh& mesher, double radius);
  bool dig(const Vector4d& centre, MakeChunkMesh& mesher, double radius) override;

  // Blocks (only with a block layer).
  bool placeBlock(const Vector4d& position, MakeChunkMesh& mesher, int type) override;
  bool removeBlock(const Vector4d& position, MakeChunkMesh& mesher) override;
  bool isPlayerInCell(const CellIndex& cell) const;

  // Surfaces.
  bool findTopSurface(const Vector4d& position, Vector4d& out) override;
  bool findSurfaceBelow(const Vector4d& position, Vector4d& out, double& previous) override;
  bool findSurfaceByRay(const Vector4d& from, const Vector4d& cell, Vector4d& out);

  // Entities standing in the chunk (chunks excluded).
  bool collectEntities(EntityList& out) override;
  void collectEntitiesAsync(const framework::Processing::ListCallback& callback) override;
  // Wakes the chunk-owned entities that stayed in the world, disabled, when
  // the chunk was dropped, and adds the entities read from its file (a
  // chunk-owned one only when nothing stands in the chunk). Done in the
  // processing's answer about the chunk's area, whenever it comes.
  void bringBackEntities(const EntityList& fromFile);
  // Unloading: true when that answer has not come yet; it then never will
  // bring anything, and the entity file must stay as it is (it still holds
  // the entities that did not come back).
  bool cancelEntityReturn();
  // The answer that brings the entities back is still to come.
  bool isEntityReturnPending() const { return m_EntityReturn.load() == kReturnPending; }

  // Files.
  bool saveChunk(const EntityList& entities) override;
  bool loadChunk() override;
  // Writes the chunk file when the layers changed (edits call this; the
  // entity file is left alone). True when a file was written.
  bool saveTerrain();
  std::string getChunkFilePath() const;
  std::string getEntityFilePath() const;

  // Readiness answer (message 209 on the shared bus).
  void handleChunkReadyMessage(const framework::messages::IsChunkReadyMessage& message);
  void answerChunkReady();

  // Layers.
  LayerPtr getDensityGrid() const { return m_TerrainGrid; }
  LayerPtr getLowerDensityGrid() const { return m_LowerGrid; }
  LayerPtr getSecondGrid() const { return m_SecondGrid; }
  std::shared_ptr<BlockStructure> getBlockGrid() const { return m_BlockGrid; }
  std::shared_ptr<ChunkIsland> getIsland() const { return m_Island; }
  void prepareTerrainGrid();
  bool fillTerrainGrid(DensityLayer& layer);
  void createLowerGrid();
  void createSecondGrid();
  // Terrain from the LAN host: write sets the terrain layer's densities (the
  // layer is made when the chunk had none); the chunk then counts as holding
  // remote terrain, complete, and is meshed again.
  void takeRemoteTerrain(const std::function<void(DensityLayer&)>& write, MakeChunkMesh& mesher);
  void createBlockGrid();

  // Island tests of a single position (renew points).
  double islandPointBlend(const Vector4d& position, double nearSquared, double farSquared) const;
  bool touchesIslandPoint(const Vector4d& position) const;
  bool nearIslandPoint(const Vector4d& position) const;

  // State.
  bool isMeshed() const { return m_Meshed; }
  bool isDirty() const { return m_Dirty; }
  bool isNoIsland() const { return m_NoIsland; }
  bool isRandomIslandChunk() const { return m_RandomIsland; }
  bool isPhysicsReady() const { return m_PhysicsReady.load(); }
  void setPhysicsReady() { m_PhysicsReady.store(true); }
  bool isGivenToIsland() const { return m_GivenToIsland; }
  // The chunk's data counts as complete (a bridge written into it).
  void markReady() { m_Ready = true; }
  void setRemoteTerrain() {
    m_RemoteTerrain = true;
    m_Ready = true;
  }
  int getShownLayer() const { return m_ShownLayer; }
  int getSecondShownLayer() const { return m_SecondShownLayer; }
  const std::array<NodePtr, 4>& getLodNodes() const { return m_LodNodes; }
  const NodePtr& getCurrentNode() const { return m_CurrentNode; }
  // The collision body the chunk holds now: the meshing pass sets it with
  // each body it makes and clears it when the body goes.
  const PhysicsPtr& getPhysicsComponent() const { return m_PhysicsComponent; }
  void setPhysicsComponent(const PhysicsPtr& body) { m_PhysicsComponent = body; }
  Vector4d getCorner() const { return framework::math::chunkCorner(m_ChunkIndex); }

 private:
  void linkIsland(bool skipTerrain);
  void generateTerrain();
  LayerPtr createDensityLayer(const Vector4d& offset) const;
  void writeSamplePositions(DensityLayer& layer) const;
  void applyFileContents(const ChunkFileContents& contents);
  // The one walk of the three sphere edits over the terrain and the lower
  // layer: edit(value, depth) runs for every sample inside the sphere
  // (depth = radius - distance > 0) and says whether it changed the value.
  struct SphereEdit {
    bool reached = false;  // some sample lay inside
    bool changed = false;  // some call reported a change
  };
  template <class Edit>
  SphereEdit editInsideSphere(const Vector4d& centre, double radius, Edit&& edit);
  void sendEditNotice(const Vector4d& centre);
  // The answer that brings the entities back takes its turn; false when the
  // unload cancelled it first.
  bool claimEntityReturn();
  bool surfaceColumn(const Vector4d& position, CellIndex& column) const;
  Vector4d worldCellOf(int x, int y, int z) const;

  bool m_Meshed = false;
  bool m_RemoteTerrain = false;
  bool m_NoIsland = false;
  LayerPtr m_TerrainGrid;
  LayerPtr m_SecondGrid;
  std::shared_ptr<BlockStructure> m_BlockGrid;
  LayerPtr m_LowerGrid;
  bool m_Dirty = false;
  NodePtr m_CurrentNode;
  std::array<NodePtr, 4> m_LodNodes;
  PhysicsPtr m_PhysicsComponent;
  bool m_GivenToIsland = false;
  std::shared_ptr<ChunkIsland> m_Island;
  // Read by the readiness answer on the asking thread.
  std::atomic<bool> m_PhysicsReady{false};
  int m_ShownLayer = 1;
  int m_SecondShownLayer = 0;
  bool m_RandomIsland = false;
  // Whether the answer that brings the file's entities back is outstanding
  // (set on the adding thread, settled on the processing worker or by the
  // unload, whichever comes first).
  enum EntityReturn : int { kNoReturnPending, kReturnPending, kReturnCancelled };
  std::atomic<int> m_EntityReturn{kNoReturnPending};
  // The chunk has read its files (or found none): only then may saving
  // replace or delete them. A chunk created while the game was paused never
  // generated anything and must leave the stored data alone.
  bool m_FilesRead = false;
  // The entity file's records that made no entity, written back with the
  // entities at the next save; and whether the file may be written at all
  // (not when it was there but could not be read).
  KeptEntityRecords m_KeptRecords;
  bool m_EntityFileReplaceable = true;
};

}  // namespace grelk
