// The chunk jobs: what each job posted to the chunk helper's
// worker does, and the rules they follow.
#include "game/world/ChunkJobs.h"

#include <algorithm>
#include <cmath>

#include "framework/Gamestate.h"
#include "framework/ThreadCheck.h"
#include "framework/platform/Logging.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/GridIslands.h"

namespace grelk {

// ---------------------------------------------------------------- rules

LoadingExtent loadingExtentFor(std::int32_t column) {
  if (column < 10) return {4, 4, 12};
  if (column < 38) return {14, 4, 12};
  if (column < 100) return {16, 4, 12};
  return {22, 4, 12};
}

namespace {
// Far beyond any extent, and small enough that three squares fit.
constexpr std::int64_t kDistanceLimit = std::int64_t(1) << 30;
}  // namespace

std::int64_t squaredChunkDistance(const ChunkIndex& a, const ChunkIndex& b) {
  const auto axis = [](std::int32_t p, std::int32_t q) {
    const std::int64_t d = std::clamp<std::int64_t>(std::int64_t(p) - q, -kDistanceLimit, kDistanceLimit);
    return d * d;
  };
  return axis(a.x, b.x) + axis(a.y, b.y) + axis(a.z, b.z);
}

LayerChoice levelOfDetailFor(std::int64_t d) {
  if (d < 16) return {1, 0};
  if (d < 25) return {2, 1};
  if (d < 64) return {2, 0};
  if (d < 256) return {4, 2};
  if (d < 289) return {4, 8};
  return {8, 0};
}

int craterReach(double factor) {
  // 2 - trunc(factor x (-1/9)); a radius that is not a number reaches as a
  // small one, and wild radii are held to the largest reach.
  constexpr int kMaxReach = kMaxCraterReach;
  const double extra = std::trunc(factor * (-1.0 / 9.0));
  if (std::isnan(extra)) return 2;
  const double reach = 2.0 - extra;
  if (reach > kMaxReach) return kMaxReach;
  if (reach < 0.0) return 0;
  return static_cast<int>(reach);
}

bool isDiggableCrater(double factor, const framework::GrelkVector<4, double, 0>& centre) {
  return std::isfinite(factor) && std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z);
}

std::vector<ChunkIndex> missingChunksAround(const ChunkIndex& s, const LoadingExtent& extent,
                                            const std::function<bool(const ChunkIndex&)>& isLoaded) {
  struct Candidate {
    std::int64_t distance;
    ChunkIndex index;
  };
  std::vector<Candidate> candidates;
  const auto inRange = [](std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  for (std::int64_t x = std::int64_t(s.x) - extent.x + 1; x <= std::int64_t(s.x) + extent.x - 1; ++x) {
    for (std::int64_t y = std::int64_t(s.y) - extent.y; y <= std::int64_t(s.y) + extent.y; ++y) {
      for (std::int64_t z = std::int64_t(s.z) - extent.z; z <= std::int64_t(s.z) + extent.z; ++z) {
        if (!inRange(x) || !inRange(y) || !inRange(z)) continue;
        const ChunkIndex index(std::int32_t(x), std::int32_t(y), std::int32_t(z), 0);
        if (!isLoaded(index)) candidates.push_back({squaredChunkDistance(index, s), index});
      }
    }
  }
  // Stable: equal distances keep the x, y, z order of the walk.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  std::vector<ChunkIndex> result;
  result.reserve(candidates.size());
  for (const auto& c : candidates) result.push_back(c.index);
  return result;
}

bool isBeyondExtent(const ChunkIndex& index, const ChunkIndex& s, const LoadingExtent& extent) {
  const std::int64_t reach = std::int64_t(extent.x) * extent.x + std::int64_t(extent.y) * extent.y +
                             std::int64_t(extent.z) * extent.z;
  return squaredChunkDistance(index, s) > reach;
}

bool bridgeChunkBox(const Vector4d& a, const Vector4d& b, ChunkIndex& low, ChunkIndex& high) {
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(a[axis]) || !std::isfinite(b[axis])) return false;
  }
  Vector4d lo, hi;
  for (int axis = 0; axis < 3; ++axis) {
    lo[axis] = std::min(a[axis], b[axis]) - framework::math::kChunkSize;
    hi[axis] = std::max(a[axis], b[axis]) + framework::math::kChunkSize;
  }
  // The probes are lo, lo + 1, ... below hi on each axis; the last one is
  // lo + ceil(hi - lo) - 1.
  Vector4d last;
  for (int axis = 0; axis < 3; ++axis) {
    double top = lo[axis] + (std::ceil(hi[axis] - lo[axis]) - 1.0);
    if (top >= hi[axis]) top -= 1.0;
    last[axis] = std::max(top, lo[axis]);
  }
  low = framework::math::worldToChunkIndex(lo);
  high = framework::math::worldToChunkIndex(last);
  return true;
}

// ---------------------------------------------------------------- loading

void GridChunkHelper::runLoadChunkFirst(const ChunkIndex& index) {
  TARVOK_EXPECT_WORKER(m_Worker);
  const ChunkIndex key(index.x, index.y, index.z, 0);
  if (m_Chunks.count(key)) return;
  // An index is never pending twice: two entries would make two chunk
  // entities for one place.
  m_PendingLoads.erase(std::remove(m_PendingLoads.begin(), m_PendingLoads.end(), key), m_PendingLoads.end());
  m_PendingLoads.push_back(key);
  if (m_PendingLoads.size() >= 2) std::swap(m_PendingLoads.front(), m_PendingLoads.back());
  if (runLoadingTurn(2)) queueLoadingPass(2);
}

void GridChunkHelper::queueLoadingPass(int count) {
  TARVOK_EXPECT_WORKER(m_Worker);
  if (m_LoadingPassQueued) return;
  m_LoadingPassQueued = true;
  post([count](GridChunkHelper& helper) {
    helper.m_LoadingPassQueued = false;
    if (helper.runLoadingTurn(count)) helper.queueLoadingPass(count);
  });
}

bool GridChunkHelper::runLoadingTurn(int count) {
  TARVOK_EXPECT_WORKER(m_Worker);
  if (m_PendingLoads.empty() || isPaused()) return false;
  if (!m_Processing) {
    GRELK_ERROR("Chunk helper has no processing to add chunks to");
    return false;
  }
  const std::size_t take =
      count <= 0 ? m_PendingLoads.size() : std::min<std::size_t>(std::size_t(count), m_PendingLoads.size());
  ChunkList created;
  for (std::size_t i = 0; i < take; ++i) {
    const ChunkIndex index = m_PendingLoads.front();
    m_PendingLoads.pop_front();
    // A chunk that is loaded stays the one chunk entity of its place; a
    // second would stay in the world, with its island, after the map let
    // go of the first.
    if (m_Chunks.count(index)) continue;
    ChunkPtr chunk = m_ChunkFactory ? m_ChunkFactory(index, m_TerraGen, m_Grid, m_Processing) : nullptr;
    if (!chunk) {
      GRELK_ERROR("No chunk was made for " << index);
      continue;
    }
    m_Chunks[index] = chunk;
    created.push_back(chunk);
  }

  std::weak_ptr<GridChunkHelper> weak = weak_from_this();
  const framework::Processing::AddedCallback meshOnAdd(
      [weak](const std::shared_ptr<framework::Entity>& entity) {
        auto self = weak.lock();
        auto chunk = std::dynamic_pointer_cast<GridChunkMarchingCubes>(entity);
        if (self && chunk) self->meshOnAdd(chunk);
      });
  for (std::size_t i = 0; i < created.size(); ++i) {
    if (isPaused()) {
      // Chunks not yet added hold nothing: they leave the map and wait, in
      // order, at the front of the list for the next pass.
      for (std::size_t j = created.size(); j-- > i;) {
        m_Chunks.erase(created[j]->getChunkIndex());
        m_PendingLoads.push_front(created[j]->getChunkIndex());
      }
      return false;
    }
    // Generation (load or generate, island link) runs while it is added.
    m_Processing->addEntityWithCallback(created[i], meshOnAdd, true);
  }
  // Only the new chunks need their level of detail: the others keep the
  // one the last full pass gave them, so a full load stays linear.
  for (const ChunkPtr& chunk : created) applyLevelOfDetail(*chunk);
  return !m_PendingLoads.empty();
}

void GridChunkHelper::meshOnAdd(const ChunkPtr& chunk) {
  // The processing may complete the addition on its own worker: the mesh
  // builder is the chunk helper's, so the meshing moves there.
  m_Worker->invokeWhileAlive(weak_from_this(), [chunk](GridChunkHelper& self) {
    if (self.isPaused()) return;
    if (self.findChunk(chunk->getChunkIndex()) != chunk) return;  // dropped meanwhile
    chunk->buildMesh(self.m_Mesher);
    self.applyLevelOfDetail(*chunk);
  });
}

void GridChunkHelper::runQueueMissingChunks(const ChunkIndex& segment) {
  TARVOK_EXPECT_WORKER(m_Worker);
  m_PendingLoads.clear();
  const std::vector<ChunkIndex> missing = missingChunksAround(
      segment, getLoadingExtent(), [this](const ChunkIndex& index) { return m_Chunks.count(index) != 0; });
  m_PendingLoads.assign(missing.begin(), missing.end());
}

void GridChunkHelper::runDropFarChunks(const ChunkIndex& segment) {
  TARVOK_EXPECT_WORKER(m_Worker);
  const LoadingExtent extent = getLoadingExtent();
  const std::shared_ptr<GridIslands> islands = m_Grid ? m_Grid->getIslands() : nullptr;
  ChunkList far;
  for (const auto& entry : m_Chunks) {
    if (!isBeyondExtent(entry.first, segment, extent)) continue;
    const std::shared_ptr<ChunkIsland> island = entry.second->getIsland();
    if (island && islands) islands->onChunkDropped(*island, *entry.second);
    far.push_back(entry.second);
  }
  unloadChunks(far);
}

void GridChunkHelper::runDropAllChunks() {
  TARVOK_EXPECT_WORKER(m_Worker);
  ChunkList all;
  all.reserve(m_Chunks.size());
  for (const auto& entry : m_Chunks) all.push_back(entry.second);
  unloadChunks(all, lastDropAnswerPatience());
}

// ---------------------------------------------------------------- level of detail

void GridChunkHelper::runLevelOfDetail(const ChunkIndex& centre) {
  TARVOK_EXPECT_WORKER(m_Worker);
  m_LodCentre = ChunkIndex(centre.x, centre.y, centre.z, 0);
  for (const auto& entry : m_Chunks) applyLevelOfDetail(*entry.second);
}

void GridChunkHelper::applyLevelOfDetail(GridChunkMarchingCubes& chunk) const {
  TARVOK_EXPECT_WORKER(m_Worker);
  if (!m_LodCentre) return;
  const LayerChoice layers = levelOfDetailFor(squaredChunkDistance(chunk.getChunkIndex(), *m_LodCentre));
  chunk.showLayers(layers.first, layers.second);
}

// ---------------------------------------------------------------- edits

void GridChunkHelper::runTerrainEdit(TerrainEdit edit, double factor, const Vector4d& position) {
  TARVOK_EXPECT_WORKER(m_Worker);
  const ChunkPtr hit = findChunkAt(position);
  // An edit aimed at a chunk that is not there or not complete changes
  // nothing, not even in its ready neighbours.
  if (!hit || !hit->isChunkReady()) return;
  const int reach = edit == TerrainEdit::Crater ? craterReach(factor)
                    : edit == TerrainEdit::Carve ? kCarveReach
                                                 : kFillReach;
  ChunkList reached;
  readyChunksWithin(*hit, reach, reached);
  for (const ChunkPtr& chunk : reached) {
    switch (edit) {
      case TerrainEdit::Crater:
        chunk->dig(position, m_Mesher, factor);
        break;
      case TerrainEdit::Carve:
        chunk->carveSphere(position, m_Mesher, factor);
        break;
      case TerrainEdit::Fill:
        chunk->fillSphere(position, m_Mesher, factor);
        break;
    }
  }
}

void GridChunkHelper::runBridge(const Vector4d& a, const Vector4d& b, const DensityFunction& density) {
  TARVOK_EXPECT_WORKER(m_Worker);
  ChunkIndex low, high;
  if (!bridgeChunkBox(a, b, low, high)) return;
  ChunkList touched;
  const double boxSize = (double(high.x) - low.x + 1) * (double(high.y) - low.y + 1) * (double(high.z) - low.z + 1);
  if (boxSize <= double(m_Chunks.size())) {
    for (std::int64_t x = low.x; x <= high.x; ++x) {
      for (std::int64_t y = low.y; y <= high.y; ++y) {
        for (std::int64_t z = low.z; z <= high.z; ++z) {
          if (ChunkPtr chunk = findChunk(ChunkIndex(std::int32_t(x), std::int32_t(y), std::int32_t(z), 0))) {
            touched.push_back(chunk);
          }
        }
      }
    }
  } else {
    for (const auto& entry : m_Chunks) {
      const ChunkIndex& i = entry.first;
      if (i.x >= low.x && i.x <= high.x && i.y >= low.y && i.y <= high.y && i.z >= low.z && i.z <= high.z) {
        touched.push_back(entry.second);
      }
    }
  }
  for (const ChunkPtr& chunk : touched) fillBridgeDensity(density, a, b, *chunk);
}

// ---------------------------------------------------------------- answers

void GridChunkHelper::runChunkEntity(const std::shared_ptr<framework::Entity>& entity) {
  TARVOK_EXPECT_WORKER(m_Worker);
  if (!entity) return;
  const ChunkPtr chunk = findChunkAt(entity->getPosition());
  if (!chunk) return;
  const std::shared_ptr<ChunkIsland> island = chunk->getIsland();
  if (!island) return;
  if (const std::shared_ptr<GridIslands> islands = m_Grid ? m_Grid->getIslands() : nullptr) {
    islands->addRenewPoint(*island, entity);
  }
  remeshNeighbours(*chunk);
}

void GridChunkHelper::runChunkReady(const framework::messages::DoesChunkExistMessage& message) {
  TARVOK_EXPECT_WORKER(m_Worker);
  const ChunkIndex asked = message.getIndex();
  const bool exists = findChunk(asked) != nullptr;
  if (m_Processing) m_Processing->send(framework::messages::ChunkExistsMessage(asked, exists));
}

void GridChunkHelper::runIslandAtPosition(const GetIslandAtPositionMessageTwo& message) {
  TARVOK_EXPECT_WORKER(m_Worker);
  GetIslandAtPositionMessageTwo::EntityList islands;
  for (const Vector4d& position : {message.getA(), message.getB()}) {
    if (const ChunkPtr chunk = findChunkAt(position)) islands.push_back(GridIslands::asEntity(chunk->getIsland()));
  }
  message.getReply()(islands);
}

bool GridChunkHelper::runSurfaceSearch(const Vector4d& position, Vector4d& out) {
  TARVOK_EXPECT_WORKER(m_Worker);
  // One previous sample for the four layers: the walk continues downward
  // from where the layer above ended.
  double previous = -1.0;
  for (double height : kSurfaceProbeHeights) {
    const Vector4d point(position.x, position.y + height, position.z, position.w);
    const ChunkPtr chunk = findChunkAt(point);
    if (chunk && chunk->findSurfaceBelow(point, out, previous)) return true;
  }
  return false;
}

}  // namespace grelk
