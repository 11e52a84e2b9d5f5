/*
 * Turns player movement and terrain messages into work for a chunk helper, and answers what the
 * chunks ask about the world around them. init loads or writes the level file, makes the helper
 * and connects the handlers; until then chunk requests do nothing. A position update asks for the
 * player's own chunk first and, when the chunk index has changed, reschedules loading, detail and
 * dropping around it. The folder, islands, scene factory and entity records share one lock, and
 * the player segment has its own. unloadAll drops the chunks and then drains and stops the
 * helper's worker.
 */
#include "game/world/Grid.h"

#include <chrono>

#include "framework/Gamestate.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/platform/Logging.h"
#include "framework/Worker.h"
#include "framework/PhysicsComponent.h"
#include "game/world/ChunkJobs.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/GridEntityRecords.h"
#include "game/world/GridIslands.h"
#include "game/world/LevelFile.h"

namespace grelk {

namespace {

constexpr const char* kLevelFileName = "level.dat";

// No loaded chunk takes it, so the first update always counts as a change.
const ChunkIndex kNoSegment(-999, -999, 999, 0);

// The answer about the player's own chunk: without it the player would
// fall through, so its body stops until the chunk is there.
void holdPlayerOverMissingChunk(bool exists) {
  if (exists) return;
  const auto player = Gamestate::get().getPlayer();
  if (!player) return;
  const auto body = player->getComponent<framework::component::PhysicsComponent>();
  // The body is only switched off here; nothing in this function switches it on again once the
  // chunk exists.
  if (body && body->isActive()) body->deactivate();
}

}  // namespace

// The chunk is given a bare grid pointer, which does not keep the grid alive.
std::shared_ptr<GridChunkMarchingCubes> createGridChunk(const ChunkIndex& index,
                                                        const std::shared_ptr<TerraGen>& terrain, Grid* grid,
                                                        const std::shared_ptr<framework::Processing>& processing) {
  return std::make_shared<GridChunkMarchingCubes>(index, terrain, grid, processing);
}

// The chunk helper is not made here but in init, which leaves room to set the folder and the other
// links first.
Grid::Grid(ChunkFactory factory, const std::shared_ptr<TerraGen>& terrain,
           const std::shared_ptr<framework::Processing>& processing, bool skipPlayerUpdate)
    : m_PlayerSegment(kNoSegment),
      m_TerraGen(terrain),
      m_ChunkFactory(std::move(factory)),
      m_Processing(processing),
      m_SkipPlayerUpdate(skipPlayerUpdate),
      m_EntityRecords(chunkEntityRecordFiles()) {}

Grid::~Grid() {
  // The handlers capture a bare this, so they are disconnected before any member goes away. The
  // worker is told to stop but is not joined here.
  disconnectAll();
  if (m_ChunkHelper) m_ChunkHelper->getWorker()->stop();
}

// ---------------------------------------------------------------- links

void Grid::setWorldFolder(const std::string& folder) {
  // The folder must be set before init, which reads the level file from it; a later change affects
  // the paths built from then on.
  std::lock_guard<std::mutex> lock(m_LinkLock);
  m_WorldFolder = folder;
}

void Grid::setIslands(const std::shared_ptr<GridIslands>& islands) {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  m_Islands = islands;
}

void Grid::setSceneFactory(const std::shared_ptr<ChunkSceneFactory>& factory) {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  m_SceneFactory = factory;
}

void Grid::setEntityRecords(const ChunkEntityRecords& records) {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  m_EntityRecords = records;
}

std::shared_ptr<ChunkSceneFactory> Grid::getSceneFactory() const {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  // Returns a copy of the shared pointer, so the caller's object stays alive even if another one
  // is set meanwhile.
  return m_SceneFactory;
}

std::shared_ptr<GridIslands> Grid::getIslands() const {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  return m_Islands;
}

std::shared_ptr<GridChunkHelper> Grid::getChunkHelper() const { return m_ChunkHelper; }

std::string Grid::worldFolder() const {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  return m_WorldFolder;
}

// ---------------------------------------------------------------- life

void Grid::init() {
  if (m_ChunkHelper) {
    GRELK_ERROR("The chunk grid is initialised only once");
    return;
  }
  // The level file is read into the terrain generator before the helper receives that generator.
  // When nothing was loaded, the generator's present state is written; a failed write does not
  // stop init.
  if (!loadLevel()) saveLevel();

  m_ChunkHelper = std::make_shared<GridChunkHelper>(this, m_TerraGen, m_ChunkFactory, m_Processing);
  m_ChunkHelper->registerHandlers();

  namespace msg = framework::messages;
  // The processing this grid was given wins; the game state's is only the
  // fallback of a grid made without one.
  const std::shared_ptr<framework::Processing> bus = m_Processing ? m_Processing : Gamestate::get().getProcessing();
  if (bus) {
    auto& dispatcher = bus->getDispatcher();
    m_Connections.push_back(dispatcher.connect<msg::GridEntityMessage>(
        [this](const msg::GridEntityMessage& m) { handleGridChunkEntityMessage(m); }));
    m_Connections.push_back(dispatcher.connect<msg::DigCraterMessage>(
        [this](const msg::DigCraterMessage& m) { handleCraterMessage(m); }));
    m_Connections.push_back(dispatcher.connect<msg::CarveTerrainMessage>(
        [this](const msg::CarveTerrainMessage& m) { handleCarveMessage(m); }));
    m_Connections.push_back(dispatcher.connect<msg::FillTerrainMessage>(
        [this](const msg::FillTerrainMessage& m) { handleFillMessage(m); }));
  }
  // This message is taken from the grid's own processing alone; a grid living on the game state's
  // fallback does not hear of a new player this way.
  if (m_Processing) {
    m_Connections.push_back(m_Processing->getDispatcher().connect<PlayerCreatedMessage>(
        [this](const PlayerCreatedMessage& m) { handlePlayerCreatedMessage(m); }));
  }
}

void Grid::unloadAll() {
  // A second call, or one before init, has no chunks to deal with and just cuts the connections.
  if (m_Unloaded || !m_ChunkHelper) {
    disconnectAll();
    return;
  }
  m_Unloaded = true;
  // Waiting loads are cleared first, so the worker does not spend the shutdown on chunks that
  // would be dropped at once.
  m_ChunkHelper->clearPendingLoads();
  if (!m_ChunkHelper->dropAllChunks()) {
    GRELK_ERROR("Not every chunk could be saved and dropped before the chunk helper stopped");
  }

  // The worker runs what is queued and ends. The last job keeps the grid
  // alive until everything before it has run; only then is the thread
  // joined, so the join never waits longer than the bounded jobs ahead.
  const std::shared_ptr<framework::Worker> worker = m_ChunkHelper->getWorker();
  // Empty when no shared pointer owns the grid; then the last job keeps nothing alive.
  std::shared_ptr<Grid> keepAlive = weak_from_this().lock();
  // The job does nothing itself. Its having run proves that the jobs queued ahead of it are done,
  // and a timeout gives false.
  const bool drained = worker->runAndWait("finishing the chunk jobs",
                                          std::chrono::milliseconds(kGridDropAllTimeoutMs), [keepAlive] {});
  worker->stop();
  // Joining after a timeout could block for as long as the stuck job runs, so that case is logged
  // and left to the exit sequence.
  if (drained) {
    worker->join();
  } else {
    GRELK_ERROR("Chunk helper did not finish its queue in time; the exit sequence joins it");
  }
  disconnectAll();
}

// Clearing the list after disconnecting makes repeated calls harmless, as unloadAll and the
// destructor may both come here.
void Grid::disconnectAll() {
  for (auto& connection : m_Connections) connection.disconnect();
  m_Connections.clear();
}

// ---------------------------------------------------------------- level file

std::string Grid::getLevelFilePath() const {
  const std::string folder = worldFolder();
  // An empty folder gives an empty path rather than a bare file name, which would land in the
  // working directory.
  return folder.empty() ? std::string() : folder + kLevelFileName;
}

bool Grid::loadLevel() {
  const std::string path = getLevelFilePath();
  if (path.empty() || !m_TerraGen) return false;
  // False covers a missing folder or generator as well as every load result other than Loaded.
  return loadLevelFile(path, *m_TerraGen) == LevelLoadResult::Loaded;
}

bool Grid::saveLevel() {
  const std::string path = getLevelFilePath();
  if (path.empty() || !m_TerraGen) {
    GRELK_ERROR("No world folder for the level file");
    return false;
  }
  return saveLevelFile(path, *m_TerraGen);
}

// ---------------------------------------------------------------- the player

ChunkIndex Grid::getPlayerSegment() const {
  std::lock_guard<std::mutex> lock(m_SegmentLock);
  return m_PlayerSegment;
}

// Compares and stores under one lock, so of two threads reporting the same new segment just one
// gets true and starts the follow-up work.
bool Grid::storeSegment(const ChunkIndex& index) {
  std::lock_guard<std::mutex> lock(m_SegmentLock);
  // The w part is not compared: an index that differs in w alone counts as the same segment, and
  // the stored w stays.
  if (index.x == m_PlayerSegment.x && index.y == m_PlayerSegment.y && index.z == m_PlayerSegment.z) return false;
  m_PlayerSegment = index;
  return true;
}

void Grid::updatePlayerPosition(const Vector4d& position) {
  if (!m_ChunkHelper) return;
  const ChunkIndex index = framework::math::worldToChunkIndex(position);
  // Asked for on each update, even within the same segment, so that the chunk under the player
  // goes ahead of the others.
  m_ChunkHelper->loadChunkFirst(index);
  // The costly rescheduling below runs once per segment crossed, not once per position update.
  if (!storeSegment(index)) return;
  GRELK_DEBUG("Player segment: " << index);
  segmentChanged(index, position);
}

// Called after the new segment is stored, and from updatePlayerPosition alone, which has already
// checked that the helper exists.
void Grid::segmentChanged(const ChunkIndex& index, const Vector4d& position) {
  // With no worker of its own the reply runs on the chunk helper's worker.
  m_ChunkHelper->queryChunkExists(index, GridChunkHelper::ExistsCallback(&holdPlayerOverMissingChunk));
  m_ChunkHelper->setLoadingExtent(index);
  m_ChunkHelper->showLayersAround(index);
  // The order matters: loads queued for the old segment are cleared before the missing chunks of
  // the new one are queued, or the new requests would be thrown away too. The loading pass is
  // posted last, when the queue is filled.
  m_ChunkHelper->clearPendingLoads();
  m_ChunkHelper->dropFarChunks(index);
  m_ChunkHelper->queueMissingChunks(index);
  m_ChunkHelper->postLoadingPass(position, 1, true);
}

// Forces a full update for a player who may stand in the segment already stored, as after being
// created.
void Grid::refreshFromPlayer(const std::shared_ptr<framework::Entity>& player, bool withLevelOfDetail) {
  if (!player) return;
  const Vector4d position = player->getPosition();
  const ChunkIndex index = framework::math::worldToChunkIndex(position);
  {
    // One below in x, so that the update that follows sees a change.
    std::lock_guard<std::mutex> lock(m_SegmentLock);
    // With the player at x = 5 the stored segment becomes 4, and the update then finds 5 and sees
    // a change. The smallest int wraps to the largest by hand, as subtracting 1 from it would
    // overflow.
    m_PlayerSegment = ChunkIndex(index.x == INT32_MIN ? INT32_MAX : index.x - 1, index.y, index.z, index.w);
  }
  // With updates skipped the stored segment stays one off, so the next position update counts as a
  // change.
  if (!m_SkipPlayerUpdate) updatePlayerPosition(position);
  if (withLevelOfDetail) updateChunksAroundPlayer();
}

// Does the same as refreshFromPlayer for a bare position, without needing a player entity and
// without a separate detail update.
void Grid::resetPlayerPosition(const Vector4d& position) {
  const ChunkIndex index = framework::math::worldToChunkIndex(position);
  {
    std::lock_guard<std::mutex> lock(m_SegmentLock);
    // Made different from the true index on purpose, with the same guard against overflow as in
    // refreshFromPlayer.
    m_PlayerSegment = ChunkIndex(index.x == INT32_MIN ? INT32_MAX : index.x - 1, index.y, index.z, index.w);
  }
  if (!m_SkipPlayerUpdate) updatePlayerPosition(position);
}

void Grid::handlePlayerCreatedMessage(const PlayerCreatedMessage& message) {
  refreshFromPlayer(message.getPlayer(), true);
}

void Grid::updateChunksAroundPlayer() {
  if (!m_ChunkHelper) return;
  // Uses the player known to the game state, not one passed in; without one the levels of detail
  // stay as they are.
  const auto player = Gamestate::get().getPlayer();
  if (!player) return;
  m_ChunkHelper->showLayersAround(framework::math::worldToChunkIndex(player->getPosition()));
}

// ---------------------------------------------------------------- chunk work

bool Grid::dropAllChunks() { return m_ChunkHelper && m_ChunkHelper->dropAllChunks(); }

// False before init as well as when the helper finds nothing, and before init out is left
// untouched.
bool Grid::findSurface(const Vector4d& position, Vector4d& out) {
  return m_ChunkHelper && m_ChunkHelper->findSurface(position, out);
}

bool Grid::runOnChunk(const Vector4d& position, Vector4d& out) {
  return m_ChunkHelper && m_ChunkHelper->runOnChunk(position, out);
}

void Grid::postToChunk(const Vector4d& position, const SurfaceFunction& function) {
  if (m_ChunkHelper) m_ChunkHelper->postToChunk(position, function);
}

void Grid::digCrater(double factor, const Vector4d& position) {
  if (m_ChunkHelper) m_ChunkHelper->digCrater(factor, position);
}

void Grid::takeRemoteTerrain(const ChunkIndex& index, const GridChunkHelper::LayerWriter& write) {
  if (m_ChunkHelper) m_ChunkHelper->takeRemoteTerrain(index, write);
}

void Grid::carve(double factor, const Vector4d& position) {
  if (m_ChunkHelper) m_ChunkHelper->carve(factor, position);
}

void Grid::buildBridge(const Vector4d& a, const Vector4d& b, const DensityFunction& density) {
  if (m_ChunkHelper) m_ChunkHelper->buildBridge(a, b, density);
}

void Grid::handleGridChunkEntityMessage(const framework::messages::GridEntityMessage& message) {
  // The entity is handed on to the helper rather than placed in a chunk here.
  if (m_ChunkHelper) m_ChunkHelper->postChunkEntity(message.getEntity());
}

void Grid::handleCraterMessage(const framework::messages::DigCraterMessage& message) {
  // The message may come from a peer or a damaged record: a radius or centre
  // that is not a number would carve every sample it touches into garbage.
  if (!isDiggableCrater(message.getFactor(), message.getVector())) {
    GRELK_WARN("Crater refused: radius " << message.getFactor() << " at " << message.getVector().x << ", "
                                         << message.getVector().y << ", " << message.getVector().z);
    return;
  }
  digCrater(message.getFactor(), message.getVector());
}

void Grid::handleCarveMessage(const framework::messages::CarveTerrainMessage& message) {
  carve(message.getFactor(), message.getVector());
}

void Grid::handleFillMessage(const framework::messages::FillTerrainMessage& message) {
  if (m_ChunkHelper) m_ChunkHelper->fill(message.getFactor(), message.getVector());
}

// ---------------------------------------------------------------- the chunks' view

std::string Grid::getChunkFilePath(const ChunkIndex& index) const {
  const std::string folder = worldFolder();
  if (folder.empty()) return {};
  // Nothing is put between folder and name, so the folder must end in a separator: "world/" and
  // (3, -1, 0) give "world/3_-1_0.chunk". The w part is not in the name, so indices differing in w
  // alone share a file.
  return folder + std::to_string(index.x) + "_" + std::to_string(index.y) + "_" + std::to_string(index.z) + ".chunk";
}

bool Grid::isPaused() const { return Gamestate::get().isPaused(); }

bool Grid::getPlayerPosition(Vector4d& out) const {
  const auto player = Gamestate::get().getPlayer();
  // Leaves out unchanged when there is no player, so callers must look at the result first.
  if (!player) return false;
  out = player->getPosition();
  return true;
}

std::shared_ptr<ChunkIsland> Grid::getIslandForChunk(const ChunkIndex& index) {
  // Works on its own copy of the pointer, so the link lock is not held while the islands are
  // asked.
  const std::shared_ptr<GridIslands> islands = getIslands();
  return islands ? islands->getIslandForChunk(index) : nullptr;
}

bool Grid::isRandomIslandAt(const ChunkIndex& index) {
  const std::shared_ptr<GridIslands> islands = getIslands();
  return islands && islands->hasRandomIslandAt(index);
}

bool Grid::saveChunkEntities(const std::string& path, const EntityList& entities, const KeptEntityRecords& kept) {
  ChunkEntityRecords records;
  {
    std::lock_guard<std::mutex> lock(m_LinkLock);
    // The functions are copied under the lock and called after it is released. File work then does
    // not block the setters, and a function that comes back to the grid for a link does not
    // deadlock on this mutex.
    records = m_EntityRecords;
  }
  if (!records.save) {
    GRELK_ERROR("No entity records to write " << path << " with");
    return false;
  }
  return records.save(path, entities, kept);
}

LoadedEntityRecords Grid::loadChunkEntities(const std::string& path,
                                            const std::shared_ptr<framework::Processing>& processing) {
  ChunkEntityRecords records;
  {
    std::lock_guard<std::mutex> lock(m_LinkLock);
    records = m_EntityRecords;
  }
  // Without a load function the result is a default one, with no entities; unlike a save without
  // its function, this is not logged.
  return records.load ? records.load(path, processing) : LoadedEntityRecords();
}

}  // namespace grelk
