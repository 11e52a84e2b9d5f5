#pragma once
// The voxel terrain of one running world as the rest of the game sees it: a
// thin front over the chunk helper (GridChunkHelper), which keeps the loaded
// chunks and does all chunk work on its own worker. The grid reads and
// writes "level.dat", creates the helper, turns terrain-edit and
// chunk-entity messages into chunk jobs, turns the player's movement into
// segment changes, answers surface queries and shuts the chunk machinery
// down. It is also the chunks' view of the world (ChunkWorld): file paths,
// pause flag, player, islands and the entity records of chunk files.
//
// Life (World thread):
//   auto grid = std::make_shared<Grid>(createGridChunk, terrain, processing, false);
//   grid->setIslands(...); grid->setSceneFactory(...); grid->setEntityRecords(...);
//   grid->init();                       // level file, helper, subscriptions
//   grid->updatePlayerPosition(p);      // every tick
//   grid->unloadAll();                  // chunks saved and dropped, worker
//                                       // stopped and joined, handlers gone
// unloadAll must run before the grid is released.
#include <atomic>
#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/messages/families/EntityFamilies.h"
#include "game/world/ChunkWorld.h"
#include "game/world/GridChunkHelper.h"

namespace grelk {

class ChunkSceneFactory;
class GridIslands;

// Reads and writes the ".dm" entity file of a chunk (the world file's
// entity records; by default chunkEntityRecordFiles(), GridEntityRecords.h).
// Either may be empty: then no entity is read, and a chunk that has
// entities to write reports the write as failed.
struct ChunkEntityRecords {
  std::function<bool(const std::string& path, const ChunkWorld::EntityList& entities,
                     const KeptEntityRecords& kept)>
      save;
  std::function<LoadedEntityRecords(const std::string& path,
                                    const std::shared_ptr<framework::Processing>& processing)>
      load;
};

class Grid : public std::enable_shared_from_this<Grid>, public ChunkWorld {
 public:
  using ChunkFactory = GridChunkHelper::ChunkFactory;
  using SurfaceFunction = GridChunkHelper::SurfaceFunction;
  using DensityFunction = GridChunkHelper::DensityFunction;

  // Copies the arguments; the player segment starts at (-999, -999, 999),
  // which no update takes, so the first update always counts as a change.
  Grid(ChunkFactory factory, const std::shared_ptr<TerraGen>& terrain,
       const std::shared_ptr<framework::Processing>& processing, bool skipPlayerUpdate);
  // Cuts whatever subscriptions unloadAll left and stops the helper's worker
  // (without waiting), so that nothing reaches a released grid.
  ~Grid() override;
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  // ---- links, set before init
  // The folder (ending in "/") of level and chunk files; none (the default):
  // the grid reads and writes no files.
  void setWorldFolder(const std::string& folder);
  void setIslands(const std::shared_ptr<GridIslands>& islands);
  void setSceneFactory(const std::shared_ptr<ChunkSceneFactory>& factory);
  void setEntityRecords(const ChunkEntityRecords& records);
  std::shared_ptr<ChunkSceneFactory> getSceneFactory() const;

  // ---- life
  void init();
  void unloadAll();

  // ---- level file
  // True when the generator took the file as it is; false (missing,
  // damaged, or with values out of range) has init write it afresh.
  bool loadLevel();
  // False, with an "[error] " line, when the file could not be written (the
  // old file then stays whole).
  bool saveLevel();
  std::string getLevelFilePath() const;

  // ---- the player
  void updatePlayerPosition(const Vector4d& position);
  void resetPlayerPosition(const Vector4d& position);
  ChunkIndex getPlayerSegment() const;
  bool isSkipPlayerUpdate() const { return m_SkipPlayerUpdate; }

  // ---- chunk work
  bool dropAllChunks();
  bool findSurface(const Vector4d& position, Vector4d& out);
  bool runOnChunk(const Vector4d& position, Vector4d& out);
  void postToChunk(const Vector4d& position, const SurfaceFunction& function);
  void digCrater(double factor, const Vector4d& position);
  // The LAN host's terrain for a loaded chunk (GridChunkHelper::takeRemoteTerrain).
  void takeRemoteTerrain(const ChunkIndex& index, const GridChunkHelper::LayerWriter& write);
  void carve(double factor, const Vector4d& position);
  void buildBridge(const Vector4d& a, const Vector4d& b, const DensityFunction& density);
  std::shared_ptr<GridChunkHelper> getChunkHelper() const;

  // ---- message handlers (the sender's thread; they only post jobs)
  void handleGridChunkEntityMessage(const framework::messages::GridEntityMessage& message);
  void handleCraterMessage(const framework::messages::DigCraterMessage& message);
  void handleCarveMessage(const framework::messages::CarveTerrainMessage& message);
  void handleFillMessage(const framework::messages::FillTerrainMessage& message);
  void handlePlayerCreatedMessage(const PlayerCreatedMessage& message);

  // ---- the chunks' view of the world
  std::string getChunkFilePath(const ChunkIndex& index) const override;
  bool isPaused() const override;
  bool getPlayerPosition(Vector4d& out) const override;
  std::shared_ptr<ChunkIsland> getIslandForChunk(const ChunkIndex& index) override;
  bool isRandomIslandAt(const ChunkIndex& index) override;
  bool saveChunkEntities(const std::string& path, const EntityList& entities,
                         const KeptEntityRecords& kept) override;
  LoadedEntityRecords loadChunkEntities(const std::string& path,
                               const std::shared_ptr<framework::Processing>& processing) override;
  // The level-of-detail pass around the player's chunk.
  void updateChunksAroundPlayer() override;
  void countChunkUpdate() override { m_ChunkUpdates.fetch_add(1); }
  std::int64_t getChunkUpdateCount() const { return m_ChunkUpdates.load(); }
  std::shared_ptr<GridIslands> getIslands() const;

 private:
  std::string worldFolder() const;
  // Stores the segment; true when x, y or z changed.
  bool storeSegment(const ChunkIndex& index);
  void segmentChanged(const ChunkIndex& index, const Vector4d& position);
  void refreshFromPlayer(const std::shared_ptr<framework::Entity>& player, bool withLevelOfDetail);
  void disconnectAll();

  std::shared_ptr<GridChunkHelper> m_ChunkHelper;
  mutable std::mutex m_SegmentLock;
  ChunkIndex m_PlayerSegment;
  std::shared_ptr<TerraGen> m_TerraGen;
  ChunkFactory m_ChunkFactory;
  std::shared_ptr<framework::Processing> m_Processing;
  const bool m_SkipPlayerUpdate;
  std::list<boost::signals2::connection> m_Connections;

  // Links (guarded: chunks read them on the worker that adds them).
  mutable std::mutex m_LinkLock;
  std::string m_WorldFolder;
  std::shared_ptr<GridIslands> m_Islands;
  std::shared_ptr<ChunkSceneFactory> m_SceneFactory;
  ChunkEntityRecords m_EntityRecords;

  std::atomic<std::int64_t> m_ChunkUpdates{0};
  bool m_Unloaded = false;
};

// The chunk factory of a normal game: a new marching-cubes chunk whose
// world is the grid.
std::shared_ptr<GridChunkMarchingCubes> createGridChunk(const ChunkIndex& index,
                                                        const std::shared_ptr<TerraGen>& terrain, Grid* grid,
                                                        const std::shared_ptr<framework::Processing>& processing);

}  // namespace grelk
