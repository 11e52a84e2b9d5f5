#include "game/world/GridChunkMarchingCubes.h"

#include <chrono>
#include <future>

#include "framework/LifecycleHooks.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/platform/Logging.h"
#include "framework/Worker.h"
#include "framework/NodeComponent.h"
#include "framework/messages/Message.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "game/world/ChunkWorld.h"
#include "game/world/MakeChunkMesh.h"

namespace grelk {

namespace {

constexpr int kLastIsland = 16;
constexpr std::int32_t kLastIslandEndColumn = 260;  // island 16's shape stops here

// The rule of the processing's area query: started, not excluded, not a
// chunk, and min < position <= max on every axis.
bool isStandingIn(const framework::Entity& entity, const Vector4d& min, const Vector4d& max) {
  const Vector4d p = entity.getPosition();
  return !entity.isExcluded() && entity.getStage() == framework::LifecycleHooks::Started &&
         entity.getSceneType() != GridChunkMarchingCubes::kSceneType && min.x < p.x && p.x <= max.x &&
         min.y < p.y && p.y <= max.y && min.z < p.z && p.z <= max.z;
}

double distanceXyz(const Vector4d& a, const Vector4d& b) {
  return Vector4d(a.x - b.x, a.y - b.y, a.z - b.z, 0).length();
}

}  // namespace

GridChunkMarchingCubes::GridChunkMarchingCubes(const ChunkIndex& index, const std::shared_ptr<TerraGen>& terrain,
                                               ChunkWorld* world,
                                               const std::shared_ptr<framework::Processing>& processing)
    : GridChunkBase<8, 8, 8>(index, terrain, world, processing) {
  getHooks().addInitHook([this] { generate(); });
  getHooks().addStartHook([this] { onStarted(); });
}

GridChunkMarchingCubes::~GridChunkMarchingCubes() = default;

// ---------------------------------------------------------------- life

void GridChunkMarchingCubes::generate() {
  if (m_World && m_World->isPaused()) return;
  const bool loaded = loadChunk();
  setSceneType(kSceneType);
  if (isOutsideIslandZone(m_ChunkIndex) && !loaded) {
    if (m_World && m_World->isRandomIslandAt(m_ChunkIndex)) {
      m_RandomIsland = true;
    } else {
      m_NoIsland = true;
      return;
    }
  }
  linkIsland(loaded);
}

void GridChunkMarchingCubes::linkIsland(bool skipTerrain) {
  if (m_World) m_Island = m_World->getIslandForChunk(m_ChunkIndex);
  if (!m_RemoteTerrain && !skipTerrain) {
    generateTerrain();
    m_Ready = true;
  }
  // The asker's thread runs the handler; the weak link lets a message that
  // races the chunk's end find nothing instead of a dead chunk.
  std::weak_ptr<framework::Entity> weakSelf = weak_from_this();
  connectToProcessing<framework::messages::IsChunkReadyMessage>(
      [weakSelf](const framework::messages::IsChunkReadyMessage& message) {
        if (auto self = weakSelf.lock()) static_cast<GridChunkMarchingCubes&>(*self).handleChunkReadyMessage(message);
      });
}

void GridChunkMarchingCubes::onStarted() {
  if (m_NoIsland || !m_CurrentNode) return;
  m_CurrentNode->setShadowMode(0, 0);
  m_CurrentNode->activate();
}

// ---------------------------------------------------------------- layers

GridChunkMarchingCubes::LayerPtr GridChunkMarchingCubes::createDensityLayer(const Vector4d& offset) const {
  return std::make_shared<DensityLayer>(m_ChunkIndex, offset);
}

void GridChunkMarchingCubes::writeSamplePositions(DensityLayer& layer) const {
  const Vector4d corner = getCorner();
  for (int i = 0; i < kSamplesPerAxis; ++i) {
    for (int j = 0; j < kSamplesPerAxis; ++j) {
      for (int k = 0; k < kSamplesPerAxis; ++k) {
        Vector4d& sample = layer.at(i, j, k);
        sample.x = corner.x + i - 0.5;
        sample.y = corner.y + j - 0.5;
        sample.z = corner.z + k - 0.5;
      }
    }
  }
}

void GridChunkMarchingCubes::generateTerrain() {
  prepareTerrainGrid();
  if (!fillTerrainGrid(*m_TerrainGrid)) m_TerrainGrid.reset();  // an empty chunk keeps no layer
}

void GridChunkMarchingCubes::prepareTerrainGrid() {
  if (!m_TerrainGrid) m_TerrainGrid = createDensityLayer(kTerrainLayerOffset);
  m_TerrainGrid->setChunkIndex(m_ChunkIndex);
  writeSamplePositions(*m_TerrainGrid);
}

bool GridChunkMarchingCubes::fillTerrainGrid(DensityLayer& layer) {
  writeSamplePositions(layer);
  if (m_Island && m_Island->getIslandNumber() == kLastIsland) {
    const bool pastTheEnd = m_ChunkIndex.x >= kLastIslandEndColumn;
    const Vector4d middle = m_Island->getMiddlePosition();
    for (int i = 0; i < kSampleCount; ++i) {
      Vector4d& s = layer[i];
      s.w = (pastTheEnd || !m_TerraGen) ? kAirDensity : m_TerraGen->getShapeDensity(s.x, s.y, s.z, middle);
    }
  } else {
    for (int i = 0; i < kSampleCount; ++i) layer[i].w = kAirDensity;
    if (m_Island) m_Island->generateIslandDensity(layer);
  }
  for (int i = 0; i < kSampleCount; ++i) {
    if (layer[i].w < 0.0) return true;
  }
  return false;
}

void GridChunkMarchingCubes::createLowerGrid() {
  m_LowerGrid = createDensityLayer(kTerrainLayerOffset);
  writeSamplePositions(*m_LowerGrid);
  for (int i = 0; i < kSampleCount; ++i) (*m_LowerGrid)[i].w = kAirDensity;
}

void GridChunkMarchingCubes::createSecondGrid() { m_SecondGrid = createDensityLayer(Vector4d()); }

void GridChunkMarchingCubes::createBlockGrid() { m_BlockGrid = std::make_shared<BlockStructure>(m_ChunkIndex); }

// ---------------------------------------------------------------- meshing

bool GridChunkMarchingCubes::buildMesh(MakeChunkMesh& mesher) {
  if (!m_Ready || m_Meshed || (!m_TerrainGrid && !m_LowerGrid)) {
    setPhysicsReady();  // nothing to collide
    return false;
  }
  mesher.rebuildMeshes(*this);
  if (m_World) m_World->countChunkUpdate();
  if (!m_GivenToIsland) takeMeshResult(mesher);
  m_Meshed = true;
  return true;
}

void GridChunkMarchingCubes::takeMeshResult(MakeChunkMesh& mesher) {
  m_LodNodes = mesher.getNodes();
  if (m_LodNodes[0] && m_PhysicsComponent && m_Island && !m_GivenToIsland) {
    m_Island->onChunkMeshed(*this);
    m_GivenToIsland = true;
  }
}

bool GridChunkMarchingCubes::applyMeshes(MakeChunkMesh& mesher) {
  if (!m_Ready || m_Meshed) return false;
  mesher.buildMeshes(*this);
  if (m_World) m_World->countChunkUpdate();
  m_LodNodes = mesher.getNodes();
  showLayers(m_ShownLayer, m_SecondShownLayer);
  m_Meshed = true;
  return true;
}

void GridChunkMarchingCubes::remeshAndSave(MakeChunkMesh& mesher) {
  m_Meshed = false;
  applyMeshes(mesher);
  saveTerrain();
}

void GridChunkMarchingCubes::takeRemoteTerrain(const std::function<void(DensityLayer&)>& write,
                                               MakeChunkMesh& mesher) {
  prepareTerrainGrid();
  write(*m_TerrainGrid);
  setRemoteTerrain();
  rebuild(mesher);
}

void GridChunkMarchingCubes::rebuild(MakeChunkMesh& mesher) {
  m_Meshed = false;
  // The mesher's slots belong to this chunk only when the pass ran; a pass
  // that did not run leaves the previous chunk's nodes there.
  if (buildMesh(mesher)) {
    m_LodNodes = mesher.getNodes();
    // The new nodes take over the layers the old ones showed: left as they
    // came, none was active and the chunk vanished from the view after
    // every edit (the start room lost a floor and walls to the tunnel),
    // while the current node still named one that was gone.
    showLayers(m_ShownLayer, m_SecondShownLayer);
  }
  m_Dirty = true;
  saveTerrain();
}

void GridChunkMarchingCubes::showLayers(int layer, int secondLayer) {
  if (!m_LodNodes[0]) return;
  m_ShownLayer = layer;
  m_SecondShownLayer = secondLayer;
  for (const auto& node : m_LodNodes) {
    if (node) node->deactivate();
  }
  if (secondLayer != 0 && secondLayer != layer) {
    const int slot = slotOfLayerCode(secondLayer);
    if (slot >= 0) m_CurrentNode = m_LodNodes[slot];
    if (m_CurrentNode) m_CurrentNode->activate();
  }
  const int slot = slotOfLayerCode(layer);
  if (slot >= 0) m_CurrentNode = m_LodNodes[slot];
  if (m_CurrentNode) m_CurrentNode->activate();
}

// ---------------------------------------------------------------- edits

template <class Edit>
GridChunkMarchingCubes::SphereEdit GridChunkMarchingCubes::editInsideSphere(const Vector4d& centre, double radius,
                                                                            Edit&& edit) {
  SphereEdit result;
  for (DensityLayer* layer : {m_TerrainGrid.get(), m_LowerGrid.get()}) {
    if (!layer) continue;
    for (int i = 0; i < kSampleCount; ++i) {
      Vector4d& sample = (*layer)[i];
      const double depth = radius - distanceXyz(sample, centre);
      if (!(depth > 0.0)) continue;
      result.reached = true;
      if (edit(sample.w, depth)) result.changed = true;
    }
  }
  return result;
}

void GridChunkMarchingCubes::sendEditNotice(const Vector4d& centre) {
  sendToProcessing(framework::messages::TerrainDugMessage(centre, getCorner()));
}

bool GridChunkMarchingCubes::fillSphere(const Vector4d& centre, MakeChunkMesh& mesher, double radius) {
  if (!m_TerrainGrid) {
    m_Ready = true;
    m_TerrainGrid = createDensityLayer(kTerrainLayerOffset);
    fillTerrainGrid(*m_TerrainGrid);  // kept even without a surface
  }
  const SphereEdit edit = editInsideSphere(centre, radius, [](double& value, double) {
    const bool differs = value != kFilledDensity;
    value = kFilledDensity;
    return differs;
  });
  if (edit.reached) m_Dirty = true;
  if (edit.changed) rebuild(mesher);
  // Announced whether or not anything changed.
  if (m_TerrainGrid) sendEditNotice(centre);
  return true;
}

bool GridChunkMarchingCubes::carveSphere(const Vector4d& centre, MakeChunkMesh& mesher, double radius) {
  if (!m_TerrainGrid && !m_LowerGrid) return false;
  const SphereEdit edit = editInsideSphere(centre, radius, [](double& value, double) {
    if (value == kAirDensity) return false;
    value = kAirDensity;
    return true;
  });
  // Carving air is no edit at all: nothing written, rebuilt or announced.
  if (edit.changed) {
    m_Dirty = true;
    rebuild(mesher);
    if (m_TerrainGrid) sendEditNotice(centre);
  }
  return true;
}

bool GridChunkMarchingCubes::dig(const Vector4d& centre, MakeChunkMesh& mesher, double radius) {
  if (!m_TerrainGrid && !m_LowerGrid) return false;
  // Every sample reached counts as changed, even where the added depth is
  // lost in the rounding of a large value.
  const SphereEdit edit = editInsideSphere(centre, radius, [](double& value, double depth) {
    value += depth;
    return true;
  });
  if (edit.reached) m_Dirty = true;
  if (edit.changed) {
    rebuild(mesher);
    if (m_World) m_World->updateChunksAroundPlayer();
  }
  // Announced whether or not anything changed.
  if (m_TerrainGrid) sendEditNotice(centre);
  return true;
}

// ---------------------------------------------------------------- blocks

bool GridChunkMarchingCubes::placeBlock(const Vector4d& position, MakeChunkMesh& mesher, int type) {
  if (!m_BlockGrid) return false;
  const CellIndex cell = m_BlockGrid->cellIndexOf(position);
  if (!BlockStructure::contains(cell)) return false;
  if (m_BlockGrid->at(cell).type != kEmptyBlock || isPlayerInCell(cell)) return false;
  m_BlockGrid->at(cell).type = type;
  m_Dirty = true;
  rebuild(mesher);
  return true;
}

bool GridChunkMarchingCubes::removeBlock(const Vector4d& position, MakeChunkMesh& mesher) {
  if (!m_BlockGrid) return false;
  const CellIndex cell = m_BlockGrid->cellIndexOf(position);
  if (!BlockStructure::contains(cell)) return false;
  const std::int32_t type = m_BlockGrid->at(cell).type;
  if (type == kEmptyBlock || type == kPermanentBlock) return false;
  m_BlockGrid->at(cell).type = kEmptyBlock;
  m_Dirty = true;
  rebuild(mesher);
  return true;
}

bool GridChunkMarchingCubes::isPlayerInCell(const CellIndex& cell) const {
  Vector4d player;
  if (!m_BlockGrid || !m_World || !m_World->getPlayerPosition(player)) return false;
  const CellIndex playerCell = m_BlockGrid->cellIndexOf(player);
  return BlockStructure::contains(playerCell) && playerCell == cell;
}

// ---------------------------------------------------------------- surfaces

bool GridChunkMarchingCubes::surfaceColumn(const Vector4d& position, CellIndex& column) const {
  column = m_TerrainGrid->cellIndexOf(position);
  // Only x and z pick the column; a position outside the chunk has none.
  return column.x >= 0 && column.x < kSamplesPerAxis && column.z >= 0 && column.z < kSamplesPerAxis;
}

Vector4d GridChunkMarchingCubes::worldCellOf(int x, int y, int z) const {
  const CellIndex world = DensityLayer::cellToWorld(CellIndex(x, y, z, 0), m_ChunkIndex);
  return Vector4d(world.x, world.y, world.z, 0.0);
}

bool GridChunkMarchingCubes::findTopSurface(const Vector4d& position, Vector4d& out) {
  if (!m_TerrainGrid) return false;
  CellIndex column;
  if (!surfaceColumn(position, column)) return false;
  double above = -1.0;
  for (int y = framework::math::kChunkCells - 1; y >= 0; --y) {
    const double value = m_TerrainGrid->at(column.x, y, column.z).w;
    if (above > 0.0 && value < 0.0) {
      out = worldCellOf(column.x, y, column.z);
      return true;
    }
    above = value;
  }
  return false;
}

bool GridChunkMarchingCubes::findSurfaceBelow(const Vector4d& position, Vector4d& out, double& previous) {
  if (!m_TerrainGrid) return false;
  CellIndex column;
  if (!surfaceColumn(position, column)) return false;
  Vector4d last = position;
  for (int y = framework::math::kChunkCells - 1; y >= 0; --y) {
    const double value = m_TerrainGrid->at(column.x, y, column.z).w;
    if (previous > 0.0 && value < 0.0) {
      if (!m_PhysicsComponent) {
        out = last;
        return true;
      }
      return findSurfaceByRay(last, worldCellOf(column.x, y, column.z), out);
    }
    previous = value;
    last = worldCellOf(column.x, y, column.z);
  }
  return false;
}

bool GridChunkMarchingCubes::findSurfaceByRay(const Vector4d& from, const Vector4d& cell, Vector4d& out) {
  struct Answer {
    bool hit = false;
    Vector4d point;
  };
  auto promise = std::make_shared<std::promise<Answer>>();
  std::future<Answer> answer = promise->get_future();
  framework::messages::RaycastDataMessage::Reply reply(
      [promise](const framework::messages::RaycastResultMessage& result) {
        try {
          promise->set_value(Answer{result.isHit(), result.getPoint()});
        } catch (const std::future_error&) {
          // answered twice: the first answer stands
        }
      });
  const Vector4d to(cell.x, cell.y - 2.0, cell.z, 0.0);
  sendToProcessing(framework::messages::RaycastDataMessage(from, to, getSelf(), reply));
  // The physics side may itself be waiting for this worker: give up after a
  // while rather than lock both threads.
  if (answer.wait_for(std::chrono::milliseconds(kChunkAnswerTimeoutMs)) != std::future_status::ready) {
    GRELK_WARN("Chunk " << m_ChunkIndex << ": no answer to the surface ray");
    return false;
  }
  const Answer result = answer.get();
  if (result.hit) out = result.point;
  return result.hit;
}

// ---------------------------------------------------------------- entities

bool GridChunkMarchingCubes::collectEntities(EntityList& out) {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return false;
  const Vector4d min = getCorner();
  const Vector4d max = min + Vector4d(framework::math::kChunkSize, framework::math::kChunkSize, framework::math::kChunkSize, 0);
  const std::shared_ptr<framework::Worker> processingWorker = processing->getWorker();
  if (processingWorker && processingWorker->isCurrentThread()) {
    // A chunk added on the processing worker cannot wait for a query that
    // worker would answer: read the list here, with the query's rule.
    for (const auto& entity : processing->getEntityList()) {
      if (entity && isStandingIn(*entity, min, max)) out.push_back(entity);
    }
    return true;
  }
  auto promise = std::make_shared<std::promise<EntityList>>();
  std::future<EntityList> answer = promise->get_future();
  processing->requestEntitiesInArea(min, max,
                                    framework::Processing::ListCallback([promise](const EntityList& found) {
                                      try {
                                        promise->set_value(found);
                                      } catch (const std::future_error&) {
                                      }
                                    }));
  // The processing worker may be waiting on this worker: a query that does
  // not come back in time counts as unanswered, never as an empty chunk.
  if (answer.wait_for(std::chrono::milliseconds(kChunkAnswerTimeoutMs)) != std::future_status::ready) {
    GRELK_WARN("Chunk " << m_ChunkIndex << ": no answer to the entity query");
    return false;
  }
  for (const auto& entity : answer.get()) {
    if (entity && entity->getSceneType() != kSceneType) out.push_back(entity);
  }
  return true;
}

void GridChunkMarchingCubes::collectEntitiesAsync(const framework::Processing::ListCallback& callback) {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return;
  const Vector4d corner = getCorner();
  std::shared_ptr<framework::Entity> keepAlive = getSelf();
  processing->requestEntitiesInArea(
      corner, corner + Vector4d(framework::math::kChunkSize, framework::math::kChunkSize, framework::math::kChunkSize, 0),
      framework::Processing::ListCallback([callback, keepAlive](const EntityList& found) {
        EntityList withoutChunks;
        for (const auto& entity : found) {
          if (entity && entity->getSceneType() != kSceneType) withoutChunks.push_back(entity);
        }
        callback(withoutChunks);
      }));
}

void GridChunkMarchingCubes::bringBackEntities(const EntityList& fromFile) {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return;
  // Asked, never awaited: on a busy machine the answer may take longer than
  // any time-out, and a load that gave up would leave a chunk-owned entity
  // asleep for good. The reply is a task of its own on the processing
  // worker, holding no list, so the entities it adds join at once, before
  // any later question about the area (an unload's) is answered. Weakly
  // held: a reply that never runs must keep neither the chunk nor the
  // processing alive through the entities it carries.
  m_EntityReturn.store(kReturnPending);
  std::weak_ptr<framework::Processing> weakProcessing = processing;
  std::weak_ptr<framework::Entity> weakSelf = weak_from_this();
  const auto answer = [fromFile, weakProcessing, weakSelf](const EntityList& found) {
    const std::shared_ptr<framework::Entity> self = weakSelf.lock();
    // A chunk dropped before the answer kept its entity file as it was.
    if (!self || !static_cast<GridChunkMarchingCubes&>(*self).claimEntityReturn()) return;
    bool anyStanding = false;
    for (const auto& entity : found) {
      if (!entity || entity->getSceneType() == kSceneType) continue;
      anyStanding = true;
      if (!entity->isChunkOwned()) continue;
      entity->setDisabled(false);
      entity->sendMessage(framework::messages::ReleasedMessage());
      entity->sendMessage(framework::messages::ActivateNodeMessage());
    }
    const std::shared_ptr<framework::Processing> target = weakProcessing.lock();
    if (!target) return;
    for (const auto& entity : fromFile) {
      // Chunk-owned entities (the buddy) stayed in the world, disabled, when
      // the chunk was dropped; they are not brought in twice.
      if (entity && (!anyStanding || !entity->isChunkOwned())) {
        target->addEntityWithCallback(entity, framework::Processing::AddedCallback(), true);
      }
    }
  };
  const Vector4d corner = getCorner();
  constexpr double side = framework::math::kChunkSize;
  processing->requestEntitiesInArea(corner, corner + Vector4d(side, side, side, 0),
                                    framework::Processing::ListCallback(answer, processing->getWorker()));
}

bool GridChunkMarchingCubes::claimEntityReturn() {
  int pending = kReturnPending;
  return m_EntityReturn.compare_exchange_strong(pending, kNoReturnPending);
}

bool GridChunkMarchingCubes::cancelEntityReturn() {
  int pending = kReturnPending;
  return m_EntityReturn.compare_exchange_strong(pending, kReturnCancelled);
}

// ---------------------------------------------------------------- readiness

void GridChunkMarchingCubes::handleChunkReadyMessage(const framework::messages::IsChunkReadyMessage& message) {
  const ChunkIndex asked = message.getIndex();
  if (asked.x == m_ChunkIndex.x && asked.y == m_ChunkIndex.y && asked.z == m_ChunkIndex.z) answerChunkReady();
}

void GridChunkMarchingCubes::answerChunkReady() {
  if (!isPhysicsReady()) return;
  sendToProcessing(framework::messages::ChunkIsReadyMessage(framework::math::worldToChunkIndex(getCorner())));
}

// ---------------------------------------------------------------- island points

double GridChunkMarchingCubes::islandPointBlend(const Vector4d& position, double nearSquared,
                                                double farSquared) const {
  return m_Island ? m_Island->getRenewFactor(nearSquared, farSquared, position) : 1.0;
}

bool GridChunkMarchingCubes::touchesIslandPoint(const Vector4d& position) const {
  return m_Island && m_Island->isNearRenewPoint1(position);
}

bool GridChunkMarchingCubes::nearIslandPoint(const Vector4d& position) const {
  return m_Island && m_Island->isNearRenewPoint3(position);
}

}  // namespace grelk
