#pragma once
// The chunk helper: keeps the loaded chunks of the running world and does
// all chunk work on its own worker thread, "GridChunkHelper".
//
//   any thread                         GridChunkHelper worker
//   loadChunkFirst, postLoadingPass -> loading pass: pending index -> chunk
//                                      entity (generation on adding, meshing
//                                      in its add-callback), n at a time,
//                                      then it queues itself again
//   queueMissingChunks, dropFarChunks -> pending list refilled, far chunks
//                                      saved and dropped; a pass asked for
//                                      an older segment than a later request
//                                      of its kind is skipped
//   digCrater, carve, fill, buildBridge, postChunkEntity -> edits
//   showLayersAround                -> level of detail of every chunk
//   queryChunkExists, message 210   -> answers (callback, message 211)
//   dropAllChunks, runOnChunk, findSurface   (the caller waits, bounded)
//
// The chunk map, the pending-load list, the level-of-detail centre and the
// mesh builder are touched only on the worker, so they need no lock. The
// loading extent is written by the grid's thread and read by the jobs; it
// has a lock of its own. Every wait of another thread on the worker gives up
// after its time-out with a log line and a "not found" answer
// (Worker::runAndWait; the time-outs are in GridWait.h).
#include <atomic>
#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/Callback.h"
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/math/ChunkCoordinates.h"
#include "game/world/ChunkJobs.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/GridWait.h"
#include "game/world/MakeChunkMesh.h"
#include "game/world/TerraGen.h"

namespace framework {
class Worker;
}

namespace grelk {

using framework::ChunkIndex;
using framework::Vector4d;

class Grid;
class GridChunkMarchingCubes;
class GetIslandAtPositionMessageTwo;

class GridChunkHelper : public std::enable_shared_from_this<GridChunkHelper> {
 public:
  using ChunkPtr = std::shared_ptr<GridChunkMarchingCubes>;
  using ChunkMap = std::map<ChunkIndex, ChunkPtr>;
  using ChunkList = std::vector<ChunkPtr>;
  using EntityList = std::list<std::shared_ptr<framework::Entity>>;
  using ChunkFactory = std::function<ChunkPtr(const ChunkIndex&, const std::shared_ptr<TerraGen>&, Grid*,
                                              const std::shared_ptr<framework::Processing>&)>;
  using ExistsCallback = framework::Callback<void (*)(bool)>;
  // Gets the surface point found, or the zero vector when there is none.
  using SurfaceFunction = boost::function<void(const Vector4d&)>;
  // Bridge density at a sample: (end a, end b, sample position) -> value.
  using DensityFunction = boost::function<double(const Vector4d&, const Vector4d&, const Vector4d&)>;

  // Creates the worker "GridChunkHelper", lists it among the workers the
  // exit sequence stops, and starts it. The grid may be null (no scene
  // factory, no islands, no refresh notices); it must outlive the worker.
  GridChunkHelper(Grid* grid, const std::shared_ptr<TerraGen>& terrain, ChunkFactory factory,
                  const std::shared_ptr<framework::Processing>& processing);
  // Disconnects the helper's subscriptions. Stopping the worker is the
  // grid's work.
  virtual ~GridChunkHelper();
  GridChunkHelper(const GridChunkHelper&) = delete;
  GridChunkHelper& operator=(const GridChunkHelper&) = delete;

  // Island-at-position (86) and chunk-ready (210) on the message service.
  void registerHandlers();

  // ---- entry points (any thread)
  void loadChunkFirst(const ChunkIndex& index);
  // post set: queued; else the pass runs to the end while the caller waits.
  void postLoadingPass(const Vector4d& position, int count, bool post);
  // Only the latest request of each kind is carried out: one that a newer
  // request follows in the queue is skipped when its turn comes. A helper
  // behind the player (its drops wait for the processing's answers) would
  // otherwise replay every segment the player passed through, dropping the
  // chunks where the player now stands for the places it has left.
  void queueMissingChunks(const ChunkIndex& segment);
  void dropFarChunks(const ChunkIndex& segment);
  void clearPendingLoads();
  // Waits (bounded): false when the chunks could not be dropped in time.
  bool dropAllChunks();
  // At once on the worker, else queued without waiting.
  void showLayersAround(const ChunkIndex& index);
  void queryChunkExists(const ChunkIndex& index, const ExistsCallback& callback);
  void digCrater(double factor, const Vector4d& position);
  void carve(double factor, const Vector4d& position);
  void fill(double factor, const Vector4d& position);
  void postChunkEntity(const std::shared_ptr<framework::Entity>& entity);
  // Posts the LAN host's terrain for the chunk at index (see
  // GridChunkMarchingCubes::takeRemoteTerrain); a chunk this game has not
  // loaded is far from its player and is left alone.
  using LayerWriter = std::function<void(DensityLayer&)>;
  void takeRemoteTerrain(const ChunkIndex& index, const LayerWriter& write);
  // Waits (bounded): the top surface of the chunk at the position.
  bool runOnChunk(const Vector4d& position, Vector4d& out);
  // Waits (bounded): the downward surface search from 16 units above the
  // position through four chunk layers.
  bool findSurface(const Vector4d& position, Vector4d& out);
  // The same search, queued; the function gets the point or (0, 0, 0, 0).
  void postToChunk(const Vector4d& position, const SurfaceFunction& function);
  void buildBridge(const Vector4d& a, const Vector4d& b, const DensityFunction& density);
  // Sets the extent for the player's segment and publishes it in the game
  // state. Direct, on the caller's thread.
  void setLoadingExtent(const ChunkIndex& segment);
  LoadingExtent getLoadingExtent() const;
  // A fixed extent instead of the column rule (a smaller world for tools,
  // tests and benchmarks); none restores the rule.
  void overrideLoadingExtent(const std::optional<LoadingExtent>& extent);
  // The chunk holding a position / at an index, or empty. On the worker
  // these read the map directly; elsewhere they wait (bounded) for it.
  ChunkPtr getChunkAt(const Vector4d& position);
  ChunkPtr getChunk(const ChunkIndex& index);
  const std::shared_ptr<framework::Worker>& getWorker() const { return m_Worker; }

  // What is loaded and what waits to be, in map and list order (waits,
  // bounded; empty after a time-out).
  std::vector<ChunkIndex> getLoadedIndices();
  std::vector<ChunkIndex> getPendingIndices();
  // Waits until every job queued so far has run; false after a time-out.
  bool waitForQueuedJobs();

  // The patience of the waiting entry points, and of the unload step for
  // the processing's answer about the entities standing in the chunks.
  void setWaitTimeouts(std::chrono::milliseconds query, std::chrono::milliseconds dropAll,
                       std::chrono::milliseconds entityAnswer);

  // ---- steps the jobs call (on the worker only)
  // Saves each chunk with the entities standing in it, takes those entities
  // out of the world (or disables the ones that stay loaded) and drops the
  // chunk from the processing and the map. answerPatience: how long the
  // processing's answer about the entities is waited for (none: the usual).
  void unloadChunks(const ChunkList& chunks, std::optional<std::chrono::milliseconds> answerPatience = std::nullopt);
  // The ready loaded chunks within r chunks on every axis, sorted, once each.
  void readyChunksWithin(const GridChunkMarchingCubes& chunk, int radius, ChunkList& out) const;
  void remeshNeighbours(const GridChunkMarchingCubes& chunk);
  void fillBridgeDensity(const DensityFunction& density, const Vector4d& a, const Vector4d& b,
                         GridChunkMarchingCubes& chunk);
  // The chunk map and the mesh builder, for the jobs.
  const ChunkMap& chunks() const { return m_Chunks; }
  MakeChunkMesh& mesher() { return m_Mesher; }
  ChunkPtr findChunkAt(const Vector4d& position) const;
  ChunkPtr findChunk(const ChunkIndex& index) const;

 private:
  // Job bodies (ChunkJobs.cpp).
  void runLoadChunkFirst(const ChunkIndex& index);
  // One turn of the loading pass; true when it should run again.
  bool runLoadingTurn(int count);
  void runQueueMissingChunks(const ChunkIndex& segment);
  void runDropFarChunks(const ChunkIndex& segment);
  void runDropAllChunks();
  void runLevelOfDetail(const ChunkIndex& centre);
  void applyLevelOfDetail(GridChunkMarchingCubes& chunk) const;
  void runTerrainEdit(TerrainEdit edit, double factor, const Vector4d& position);
  void runChunkEntity(const std::shared_ptr<framework::Entity>& entity);
  void runChunkReady(const framework::messages::DoesChunkExistMessage& message);
  void runIslandAtPosition(const GetIslandAtPositionMessageTwo& message);
  void runBridge(const Vector4d& a, const Vector4d& b, const DensityFunction& density);
  bool runSurfaceSearch(const Vector4d& position, Vector4d& out);
  void meshOnAdd(const ChunkPtr& chunk);
  bool isPaused() const;
  void queueLoadingPass(int count);

  // The entities standing in each chunk, asked of the processing at once
  // and awaited together; an entry without a value got no answer in time.
  std::vector<std::optional<EntityList>> collectEntitiesOf(const ChunkList& chunks,
                                                          std::chrono::milliseconds patience) const;
  // The world's last drop waits longer for that answer: nothing saves the
  // entities later. The processing may itself be waiting on this worker for
  // a query, so it is given that query's patience and its own answer time,
  // within most of the drop's own.
  std::chrono::milliseconds lastDropAnswerPatience() const;

  // Queues a job; it keeps the helper alive until it has run.
  template <class Job>
  void post(Job job) {
    std::shared_ptr<GridChunkHelper> self = shared_from_this();
    postCall([self, job]() mutable { job(*self); });
  }
  void postCall(const boost::function<void()>& call);
  // How long the waiting entry points wait for the worker.
  std::chrono::milliseconds queryPatience() const;
  std::chrono::milliseconds dropAllPatience() const;

  Grid* m_Grid;
  std::shared_ptr<TerraGen> m_TerraGen;
  ChunkFactory m_ChunkFactory;
  std::shared_ptr<framework::Processing> m_Processing;
  std::shared_ptr<framework::Worker> m_Worker;

  // Worker only.
  ChunkMap m_Chunks;
  std::deque<ChunkIndex> m_PendingLoads;
  MakeChunkMesh m_Mesher;
  std::optional<ChunkIndex> m_LodCentre;
  // One chain of loading turns at a time: a segment change or a load-first
  // request while a chain runs joins it instead of starting another.
  bool m_LoadingPassQueued = false;
  // The segment requests asked for so far, by kind; a job whose number is
  // no longer the latest has been overtaken (see dropFarChunks).
  std::atomic<std::uint64_t> m_MissingRequests{0};
  std::atomic<std::uint64_t> m_DropRequests{0};

  mutable std::mutex m_ExtentLock;
  LoadingExtent m_Extent;
  std::optional<LoadingExtent> m_ExtentOverride;

  std::atomic<std::int64_t> m_QueryTimeoutMs{kGridQueryTimeoutMs};
  std::atomic<std::int64_t> m_DropAllTimeoutMs{kGridDropAllTimeoutMs};
  std::atomic<std::int64_t> m_EntityAnswerTimeoutMs{kChunkAnswerTimeoutMs};

  std::mutex m_ConnectionLock;
  std::list<boost::signals2::connection> m_Connections;
};

}  // namespace grelk
