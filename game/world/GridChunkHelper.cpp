/*
 * Runs the grid's chunk work on one worker thread, which owns the map of loaded chunks and the
 * list of pending loads. Calls from other threads become jobs: edits and loading requests are
 * posted, while queries wait a limited time and fall back to an empty answer. The steps in the
 * lower part check that they run on the worker, so they use the map without a lock. The loading
 * extent is shared between threads under its own lock, and the time-outs and request counters are
 * atomics. The helper must be held by a shared pointer before its handlers are registered or a
 * waiting call is made.
 */
#include "game/world/GridChunkHelper.h"

#include <algorithm>
#include <future>

#include "framework/Gamestate.h"
#include "framework/ThreadCheck.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/platform/Logging.h"
#include "framework/Worker.h"
#include "framework/messages/Message.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "game/entities/SceneType.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/GridIslands.h"

namespace grelk {

namespace {

// Island entities belong to the island manager and its file: a chunk that
// happens to hold an island's middle neither saves nor removes it.

std::shared_ptr<ChunkSceneFactory> sceneFactoryOf(Grid* grid) {
  // Read once, while the helper is being built, so the grid needs its factory before it creates
  // the helper. Without a grid the mesher is given a null factory.
  return grid ? grid->getSceneFactory() : nullptr;
}

}  // namespace

GridChunkHelper::GridChunkHelper(Grid* grid, const std::shared_ptr<TerraGen>& terrain, ChunkFactory factory,
                                 const std::shared_ptr<framework::Processing>& processing)
    : m_Grid(grid),
      m_TerraGen(terrain),
      m_ChunkFactory(std::move(factory)),
      m_Processing(processing),
      m_Worker(std::make_shared<framework::Worker>(framework::ThreadRole::GridChunkHelper)),
      m_Mesher(sceneFactoryOf(grid)) {
  // Registered before it starts, so there is no moment at which the worker runs without the game
  // state knowing it has one to stop.
  Gamestate::get().addWorkerToStop(m_Worker);
  m_Worker->start();
}

// Cuts the bus connections only; stopping the worker is not done here. A disconnect does not wait
// for a handler already running on another thread, which is why the handlers hold weak pointers.
GridChunkHelper::~GridChunkHelper() {
  std::lock_guard<std::mutex> lock(m_ConnectionLock);
  for (auto& connection : m_Connections) connection.disconnect();
  m_Connections.clear();
}

void GridChunkHelper::postCall(const boost::function<void()>& call) { m_Worker->post(call); }

// Cannot move into the constructor: weak_from_this is still empty there, and the handlers would
// then do nothing. Each call adds connections without looking for earlier ones, so call it once
// per helper.
void GridChunkHelper::registerHandlers() {
  if (!m_Processing) return;
  // A handler that races the helper's end finds nothing instead of a dead
  // helper.
  std::weak_ptr<GridChunkHelper> weak = weak_from_this();
  auto& bus = m_Processing->getDispatcher();
  std::lock_guard<std::mutex> lock(m_ConnectionLock);
  m_Connections.push_back(
      bus.connect<GetIslandAtPositionMessageTwo>([weak](const GetIslandAtPositionMessageTwo& message) {
        if (auto self = weak.lock()) {
          // The message is copied into the job because the handler returns to the sender before
          // the worker gets to it.
          self->post([message](GridChunkHelper& helper) { helper.runIslandAtPosition(message); });
        }
      }));
  m_Connections.push_back(bus.connect<framework::messages::DoesChunkExistMessage>(
      [weak](const framework::messages::DoesChunkExistMessage& message) {
        if (auto self = weak.lock()) {
          self->post([message](GridChunkHelper& helper) { helper.runChunkReady(message); });
        }
      }));
}

// ---------------------------------------------------------------- entry points

void GridChunkHelper::loadChunkFirst(const ChunkIndex& index) {
  post([index](GridChunkHelper& helper) { helper.runLoadChunkFirst(index); });
}

// Works off the pending list in turns of the given count. Posted, it runs one turn and queues the
// next as a separate job, so other chunk jobs can get in between; otherwise the caller waits while
// one job runs all the turns. The position plays no part.
void GridChunkHelper::postLoadingPass(const Vector4d& /*position*/, int count, bool postIt) {
  if (postIt) {
    post([count](GridChunkHelper& helper) {
      // A chain of turns already queued will take this list on.
      if (helper.m_LoadingPassQueued) return;
      // A turn returns true while there is more to do; only then is another one queued.
      if (helper.runLoadingTurn(count)) helper.queueLoadingPass(count);
    });
    return;
  }
  std::shared_ptr<GridChunkHelper> self = shared_from_this();
  m_Worker->runAndWait("loading pass", dropAllPatience(), [self, count] {
    while (self->runLoadingTurn(count)) {
    }
  });
}

// Only the newest request is carried out. If three calls raise the counter to 3 before the worker
// gets to them, the jobs numbered 1 and 2 find 3 and do nothing, and the third uses the latest
// segment.
void GridChunkHelper::queueMissingChunks(const ChunkIndex& segment) {
  const std::uint64_t request = ++m_MissingRequests;
  post([segment, request](GridChunkHelper& helper) {
    if (request == helper.m_MissingRequests.load()) helper.runQueueMissingChunks(segment);
  });
}

// Same scheme as queueMissingChunks but with its own counter, so a drop request does not cancel a
// request for missing chunks.
void GridChunkHelper::dropFarChunks(const ChunkIndex& segment) {
  const std::uint64_t request = ++m_DropRequests;
  post([segment, request](GridChunkHelper& helper) {
    if (request == helper.m_DropRequests.load()) helper.runDropFarChunks(segment);
  });
}

// The list is emptied when the job runs, not when this call returns.
void GridChunkHelper::clearPendingLoads() {
  post([](GridChunkHelper& helper) { helper.m_PendingLoads.clear(); });
}

bool GridChunkHelper::dropAllChunks() {
  std::shared_ptr<GridChunkHelper> self = shared_from_this();
  return m_Worker->runAndWait("dropping all chunks", dropAllPatience(), [self] { self->runDropAllChunks(); });
}

void GridChunkHelper::showLayersAround(const ChunkIndex& index) {
  std::shared_ptr<GridChunkHelper> self = shared_from_this();
  m_Worker->invoke([self, index] { self->runLevelOfDetail(index); });
}

// The callback runs on the worker, so a slow one holds up the chunk jobs behind it.
void GridChunkHelper::queryChunkExists(const ChunkIndex& index, const ExistsCallback& callback) {
  post([index, callback](GridChunkHelper& helper) { callback(helper.m_Chunks.count(index) != 0); });
}

void GridChunkHelper::digCrater(double factor, const Vector4d& position) {
  post([factor, position](GridChunkHelper& helper) {
    helper.runTerrainEdit(TerrainEdit::Crater, factor, position);
  });
}

void GridChunkHelper::carve(double factor, const Vector4d& position) {
  post([factor, position](GridChunkHelper& helper) {
    helper.runTerrainEdit(TerrainEdit::Carve, factor, position);
  });
}

void GridChunkHelper::fill(double factor, const Vector4d& position) {
  post([factor, position](GridChunkHelper& helper) {
    helper.runTerrainEdit(TerrainEdit::Fill, factor, position);
  });
}

// When the chunk is not loaded at the time the job runs, the writer is not called and the terrain
// is dropped.
void GridChunkHelper::takeRemoteTerrain(const ChunkIndex& index, const LayerWriter& write) {
  post([index, write](GridChunkHelper& helper) {
    if (const ChunkPtr chunk = helper.findChunk(index)) chunk->takeRemoteTerrain(write, helper.m_Mesher);
  });
}

void GridChunkHelper::postChunkEntity(const std::shared_ptr<framework::Entity>& entity) {
  post([entity](GridChunkHelper& helper) { helper.runChunkEntity(entity); });
}

namespace {

// A surface point, when one was found; the fallback of a query that got no
// answer in time finds none.
struct SurfaceAnswer {
  bool found = false;
  Vector4d point;

  // Leaves the caller's point untouched when nothing was found.
  bool into(Vector4d& out) const {
    if (found) out = point;
    return found;
  }
};

}  // namespace

// Looks only in the chunk that contains the position. False stands for no loaded chunk, no surface
// in it, or no answer in time. The answer travels by value, so a job that finishes after the
// caller gave up does not write into the caller's variable.
bool GridChunkHelper::runOnChunk(const Vector4d& position, Vector4d& out) {
  std::shared_ptr<GridChunkHelper> self = shared_from_this();
  return m_Worker
      ->callAndWait("top surface query", queryPatience(), SurfaceAnswer{},
                    [self, position] {
                      SurfaceAnswer answer;
                      if (const ChunkPtr chunk = self->findChunkAt(position)) {
                        answer.found = chunk->findTopSurface(position, answer.point);
                      }
                      return answer;
                    })
      .into(out);
}

bool GridChunkHelper::findSurface(const Vector4d& position, Vector4d& out) {
  std::shared_ptr<GridChunkHelper> self = shared_from_this();
  return m_Worker
      ->callAndWait("surface search", queryPatience(), SurfaceAnswer{},
                    [self, position] {
                      SurfaceAnswer answer;
                      answer.found = self->runSurfaceSearch(position, answer.point);
                      return answer;
                    })
      .into(out);
}

// The function is called on the worker whether or not a surface was found. A miss arrives as a
// default Vector4d, so the function cannot tell it from a real hit at that point.
void GridChunkHelper::postToChunk(const Vector4d& position, const SurfaceFunction& function) {
  post([position, function](GridChunkHelper& helper) {
    Vector4d point;
    if (!helper.runSurfaceSearch(position, point)) point = Vector4d();
    function(point);  // an empty function raises boost::bad_function_call
  });
}

void GridChunkHelper::buildBridge(const Vector4d& a, const Vector4d& b, const DensityFunction& density) {
  post([a, b, density](GridChunkHelper& helper) { helper.runBridge(a, b, density); });
}

void GridChunkHelper::setLoadingExtent(const ChunkIndex& segment) {
  LoadingExtent extent = loadingExtentFor(segment.x);
  {
    std::lock_guard<std::mutex> lock(m_ExtentLock);
    // An override beats the extent worked out from the segment, and the view range published below
    // then follows it too.
    if (m_ExtentOverride) extent = *m_ExtentOverride;
    m_Extent = extent;
  }
  // Published in world units (8 per chunk): the explosions measure their
  // distance from the player against it.
  constexpr double k = framework::math::kChunkSize;
  Gamestate::get().setViewRange(framework::GrelkVector<4, double, 0>(extent.x * k, extent.y * k, extent.z * k, 0.0));
}

// Passing no value lifts the override but leaves the current extent as it is until the next
// setLoadingExtent. The view range is not published from here either.
void GridChunkHelper::overrideLoadingExtent(const std::optional<LoadingExtent>& extent) {
  std::lock_guard<std::mutex> lock(m_ExtentLock);
  m_ExtentOverride = extent;
  if (extent) m_Extent = *extent;
}

LoadingExtent GridChunkHelper::getLoadingExtent() const {
  std::lock_guard<std::mutex> lock(m_ExtentLock);
  return m_Extent;
}

GridChunkHelper::ChunkPtr GridChunkHelper::getChunkAt(const Vector4d& position) {
  return getChunk(framework::math::worldToChunkIndex(position));
}

GridChunkHelper::ChunkPtr GridChunkHelper::getChunk(const ChunkIndex& index) {
  // On the worker itself the map is read directly: waiting there for a job of its own queue would
  // mean waiting for itself.
  if (m_Worker->isCurrentThread()) return findChunk(index);
  // The map belongs to the worker: other threads ask it.
  std::shared_ptr<GridChunkHelper> self = shared_from_this();
  // Null means either that the chunk is not loaded or that the answer came too late. A returned
  // pointer keeps the chunk object alive even if the worker unloads it meanwhile.
  return m_Worker->callAndWait("chunk lookup", queryPatience(), ChunkPtr(),
                               [self, index] { return self->findChunk(index); });
}

// A snapshot in map order that may be outdated on return. An empty list can also mean that no
// answer came in time.
std::vector<ChunkIndex> GridChunkHelper::getLoadedIndices() {
  std::shared_ptr<GridChunkHelper> self = shared_from_this();
  return m_Worker->callAndWait("listing loaded chunks", queryPatience(), std::vector<ChunkIndex>(), [self] {
    std::vector<ChunkIndex> indices;
    for (const auto& entry : self->m_Chunks) indices.push_back(entry.first);
    return indices;
  });
}

std::vector<ChunkIndex> GridChunkHelper::getPendingIndices() {
  std::shared_ptr<GridChunkHelper> self = shared_from_this();
  return m_Worker->callAndWait("listing pending chunks", queryPatience(), std::vector<ChunkIndex>(), [self] {
    return std::vector<ChunkIndex>(self->m_PendingLoads.begin(), self->m_PendingLoads.end());
  });
}

// The empty job serves as a marker in the queue. Turns that a loading pass queues behind it are
// not waited for.
bool GridChunkHelper::waitForQueuedJobs() { return m_Worker->runAndWait("queued chunk jobs", queryPatience(), [] {}); }

std::chrono::milliseconds GridChunkHelper::queryPatience() const {
  return std::chrono::milliseconds(m_QueryTimeoutMs.load());
}

std::chrono::milliseconds GridChunkHelper::dropAllPatience() const {
  return std::chrono::milliseconds(m_DropAllTimeoutMs.load());
}

void GridChunkHelper::setWaitTimeouts(std::chrono::milliseconds query, std::chrono::milliseconds dropAll,
                                      std::chrono::milliseconds entityAnswer) {
  m_QueryTimeoutMs.store(query.count());
  m_DropAllTimeoutMs.store(dropAll.count());
  m_EntityAnswerTimeoutMs.store(entityAnswer.count());
}

// ---------------------------------------------------------------- worker steps

GridChunkHelper::ChunkPtr GridChunkHelper::findChunk(const ChunkIndex& index) const {
  TARVOK_EXPECT_WORKER(m_Worker);
  // Chunks are looked up with the fourth component set to 0, so (3, 0, -2, 5) finds the chunk at
  // (3, 0, -2).
  const ChunkIndex key(index.x, index.y, index.z, 0);
  const auto found = m_Chunks.find(key);
  return found == m_Chunks.end() ? nullptr : found->second;
}

GridChunkHelper::ChunkPtr GridChunkHelper::findChunkAt(const Vector4d& position) const {
  TARVOK_EXPECT_WORKER(m_Worker);
  return findChunk(framework::math::worldToChunkIndex(position));
}

bool GridChunkHelper::isPaused() const { return Gamestate::get().isPaused(); }

// Allows the query time plus the answer time, capped at three quarters of the drop-all time so
// that some of it remains for saving, but not less than the plain answer time. With query 2000,
// answer 500 and drop-all 10000 the result is 2500; with drop-all 2000 the cap makes it 1500.
std::chrono::milliseconds GridChunkHelper::lastDropAnswerPatience() const {
  const std::chrono::milliseconds answer(m_EntityAnswerTimeoutMs.load());
  return std::max(answer, std::min(queryPatience() + answer, dropAllPatience() * 3 / 4));
}

// The result lines up with the chunks by position. An entry without a value means no answer, which
// differs from an empty list, the answer that nothing stands in the chunk.
std::vector<std::optional<GridChunkHelper::EntityList>> GridChunkHelper::collectEntitiesOf(
    const ChunkList& chunks, std::chrono::milliseconds patience) const {
  TARVOK_EXPECT_WORKER(m_Worker);
  std::vector<std::future<EntityList>> answers;
  answers.reserve(chunks.size());
  for (const ChunkPtr& chunk : chunks) {
    // Shared because the callback is a copyable function object, while a promise can only be
    // moved.
    auto promise = std::make_shared<std::promise<EntityList>>();
    answers.push_back(promise->get_future());
    // A query the processing drops unanswered releases the promise: the
    // waiter below then sees a broken promise at once.
    chunk->collectEntitiesAsync(framework::Processing::ListCallback([promise](const EntityList& found) {
      try {
        // A second answer for the same chunk would raise here; it is swallowed and the first one
        // counts.
        promise->set_value(found);
      } catch (const std::future_error&) {
      }
    }));
  }
  // All questions are out at once and share one deadline, so a processing
  // worker that does not answer costs one time-out, not one per chunk.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::vector<std::optional<EntityList>> result(chunks.size());
  for (std::size_t i = 0; i < answers.size(); ++i) {
    // Answers that arrived in time still count as ready after the deadline, so one silent chunk
    // early in the list does not cost the later ones theirs.
    if (answers[i].wait_until(deadline) != std::future_status::ready) continue;
    try {
      // A broken promise also counts as ready and raises here, which leaves the entry without a
      // value.
      result[i] = answers[i].get();
    } catch (const std::future_error&) {
    }
  }
  return result;
}

// Takes chunks out of the world: asks for their entities, saves, removes the entities, then
// removes the chunk and its map entry. Saving comes before removal so that the entities are
// written while they still stand in the world.
void GridChunkHelper::unloadChunks(const ChunkList& chunks, std::optional<std::chrono::milliseconds> answerPatience) {
  TARVOK_EXPECT_WORKER(m_Worker);
  const std::vector<std::optional<EntityList>> standing =
      collectEntitiesOf(chunks, answerPatience.value_or(std::chrono::milliseconds(m_EntityAnswerTimeoutMs.load())));
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const ChunkPtr& chunk = chunks[i];
    if (!chunk) continue;
    // Settled first: once the chunk goes, a late answer brings nothing.
    const bool entitiesNotBack = chunk->cancelEntityReturn();
    // Both conditions matter because saveChunk treats the list as complete: an empty one, with no
    // kept records, deletes the entity file. An unanswered question must therefore not reach it as
    // an empty list.
    if (standing[i] && !entitiesNotBack) {
      EntityList entities;
      for (const auto& entity : *standing[i]) {
        if (entity && entity->getSceneType() != ISLAND) entities.push_back(entity);
      }
      chunk->saveChunk(entities);
      for (const auto& entity : entities) {
        if (!entity->isChunkOwned()) {
          entity->removeFromProcessing();
          continue;
        }
        // Kept loaded (the buddy): it stays in the world, without body or
        // node, until its chunk comes back.
        entity->sendMessage(framework::messages::DeactivateBodyMessage());
        entity->sendMessage(framework::messages::DeactivateNodeMessage());
        entity->setDisabled(true);
      }
    } else {
      // Unknown entities: the entity file keeps what it had and the
      // entities stay where they are; the terrain is still saved.
      if (entitiesNotBack) {
        GRELK_INFO("Chunk " << chunk->getChunkIndex() << " goes before its entities came back; its entity file is kept");
      } else {
        GRELK_WARN("Chunk " << chunk->getChunkIndex() << ": no answer about its entities; its entity file is kept");
      }
      chunk->saveTerrain();
    }
    chunk->removeFromProcessing();
    const auto entry = m_Chunks.find(chunk->getChunkIndex());
    // Erased only if the entry is still this very chunk; another one stored under the same index
    // stays. The caller's list keeps the chunk alive through the erase.
    if (entry != m_Chunks.end() && entry->second == chunk) m_Chunks.erase(entry);
  }
}

// Appends the ready chunks of a cube around the given one, sorted by index, and leaves what the
// list already held alone. The chunk itself is included when it is loaded and ready.
void GridChunkHelper::readyChunksWithin(const GridChunkMarchingCubes& chunk, int radius, ChunkList& out) const {
  TARVOK_EXPECT_WORKER(m_Worker);
  const ChunkIndex c = chunk.getChunkIndex();
  const std::int64_t r = std::max(radius, 0);
  // The differences are taken in 64 bits because two 32-bit indices far apart would overflow.
  const auto within = [&](const ChunkIndex& i) {
    return std::llabs(std::int64_t(i.x) - c.x) <= r && std::llabs(std::int64_t(i.y) - c.y) <= r &&
           std::llabs(std::int64_t(i.z) - c.z) <= r;
  };
  const std::size_t before = out.size();
  const double cube = double(2 * r + 1) * double(2 * r + 1) * double(2 * r + 1);
  // Takes the cheaper way. With 100 chunks loaded, radius 1 means 27 lookups and probes the cube,
  // while radius 5 would mean 1331 and walks the map instead. The product is a double because a
  // huge radius would overflow an integer.
  if (cube <= double(m_Chunks.size())) {
    for (std::int64_t x = std::int64_t(c.x) - r; x <= std::int64_t(c.x) + r; ++x) {
      for (std::int64_t y = std::int64_t(c.y) - r; y <= std::int64_t(c.y) + r; ++y) {
        for (std::int64_t z = std::int64_t(c.z) - r; z <= std::int64_t(c.z) + r; ++z) {
          // At the edge of the index range the cube reaches past 32 bits; the cast below would
          // turn such a value into a different chunk's index.
          if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX || z < INT32_MIN || z > INT32_MAX) {
            continue;
          }
          const ChunkPtr found = findChunk(ChunkIndex(std::int32_t(x), std::int32_t(y), std::int32_t(z), 0));
          if (found && found->isChunkReady()) out.push_back(found);
        }
      }
    }
  } else {
    // A reach wider than the loaded region: walking the map finds the same
    // chunks in the same order without probing empty space.
    for (const auto& entry : m_Chunks) {
      if (within(entry.first) && entry.second->isChunkReady()) out.push_back(entry.second);
    }
  }
  std::sort(out.begin() + std::ptrdiff_t(before), out.end(),
            [](const ChunkPtr& a, const ChunkPtr& b) { return a->getChunkIndex() < b->getChunkIndex(); });
  out.erase(std::unique(out.begin() + std::ptrdiff_t(before), out.end()), out.end());
}

void GridChunkHelper::remeshNeighbours(const GridChunkMarchingCubes& chunk) {
  TARVOK_EXPECT_WORKER(m_Worker);
  ChunkList neighbours;
  readyChunksWithin(chunk, 1, neighbours);
  // The chunks were collected first, so the map is not being walked while they are remeshed and
  // saved. Radius 1 covers diagonal neighbours as well.
  for (const ChunkPtr& neighbour : neighbours) neighbour->remeshAndSave(m_Mesher);
}

void GridChunkHelper::fillBridgeDensity(const DensityFunction& density, const Vector4d& a, const Vector4d& b,
                                        GridChunkMarchingCubes& chunk) {
  TARVOK_EXPECT_WORKER(m_Worker);
  // The layer is created on first use, and the chunk is marked ready with it; that flag is stored
  // in the chunk file.
  if (!chunk.getLowerDensityGrid()) {
    chunk.markReady();
    chunk.createLowerGrid();
  }
  DensityLayer& layer = *chunk.getLowerDensityGrid();
  bool changed = false;
  for (int i = 0; i < kSampleCount; ++i) {
    Vector4d& sample = layer[i];
    // The function gets the sample's position with the fourth component 0, not the density stored
    // there.
    const double value = density(a, b, Vector4d(sample.x, sample.y, sample.z, 0.0));
    if (sample.w > value) {
      sample.w = value;
      changed = true;
    }
  }
  // Applying the same bridge again lowers nothing and so costs no rebuild.
  if (changed) chunk.rebuild(m_Mesher);
}

}  // namespace grelk
