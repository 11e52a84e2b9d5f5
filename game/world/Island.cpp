/*
 * Gives one island its number, its shape parameters and the densities its chunks are filled with,
 * and keeps three lists: spawn positions, renew points and the corners of its meshed chunks. A
 * constructed island can already shape chunks; its components follow when the init hook runs. A
 * meshed chunk adds its corner and may start a search whose answer lands in the spawn list; a
 * dropped chunk takes its corner out, and when none is left the island leaves the processing. Once
 * the island is shared, m_ListLock guards the three lists, and it is released before messages or
 * calls to the links go out.
 */
#include "game/world/Island.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <sstream>

#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "framework/platform/Logging.h"
#include "framework/Component.h"
#include "framework/data/DataMap.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/platform/Random.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/IslandLinks.h"
#include "game/world/IslandManager.h"
#include "game/world/IslandShapes.h"

namespace grelk {

namespace {

// The answer for "no position". Only x, y and z are compared, so a real position with these
// coordinates would count as none too.
const Vector4d kNone;

// One draw of rand()/32767 in [0, 1].
double draw() {
  return static_cast<double>(framework::platform::random()) / framework::platform::kRandomMax;
}

bool sameXyz(const Vector4d& a, const Vector4d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool isNone(const Vector4d& p) { return sameXyz(p, kNone); }

// Saving and loading must build this from the same number. The text after the number keeps islands
// apart: the keys of island 16 do not start with "Island_1_Comp".
std::string componentPrefix(std::int32_t number) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Island_%i_Comp", number);
  return buffer;
}

std::string positionText(const Vector4d& p) {
  std::ostringstream out;
  out << "[" << p.x << "," << p.y << "," << p.z << "]";
  return out.str();
}

// Experience for a renewing entity, by scene type.
std::int32_t renewExperience(unsigned sceneType) {
  switch (sceneType) {
    case Island::kSceneType: return 1;
    case ROTOR_GRELK: return 25;
    case MAIN_GRELK: return 50;
    case ROTOR_GRELK_HOUSE: return 100;
    default: return 0;
  }
}

// Copies the entry before erasing it, because the erase invalidates the iterator. The caller holds
// m_ListLock and passes an iterator that is not end().
Vector4d takeAt(Island::PositionList& list, Island::PositionList::iterator it) {
  const Vector4d found = *it;
  list.erase(it);
  return found;
}

}  // namespace

Island::Island(const Vector4d& middle, int size, const std::shared_ptr<framework::Processing>& processing,
               bool random, const std::shared_ptr<IslandLinks>& links)
    : framework::Entity(middle, processing),
      m_Middle(middle),
      m_Size(size),
      m_Random(random),
      m_Links(links ? links : std::make_shared<GameIslandLinks>(IslandManager::buildIslandTable())),
      m_RenewPoints(mostRenewPoints(size)) {
  // A new island draws octaves in [1, 2], persistence in [10, 60] and scale in [0.02, 0.04]. For
  // an island from the file, fromRecord then puts the saved values over these.
  m_RandomOctaves = 1.0 + draw();
  m_Persistence = 10.0 + 50.0 * draw();
  m_Scale = 0.02 + 0.02 * draw();
  // The number follows from the middle alone. Chunks that are generated
  // while the island still waits to join the processing must already take
  // its shape (and island 16 its generator's), or the island's first chunks
  // would keep the default terrain in their files for good.
  m_Number.store(numberFromTable());
  getHooks().addInitHook([this] { onAddedToWorld(); });
}

Island::~Island() = default;

std::int32_t Island::numberFromTable() const {
  if (m_Random) return kNoNumber;
  // The chunk column of the island's first cells.
  const double firstColumn = std::fabs(m_Middle.x - static_cast<double>(m_Size / 2)) * 0.125;
  // With middle x 100 and size 64 the edge is at 100 - 32 = 68, and 68 * 0.125 = 8.5 gives column
  // 8. The size is halved as an integer, and fabs makes an edge at -68 give column 8 as well.
  return m_Links->numberForColumn(framework::math::truncateToInt32(firstColumn));
}

void Island::onAddedToWorld() {
  const std::int32_t number = numberFromTable();
  m_Number.store(number);
  if (auto sound = m_Links->makeSoundComponent()) addComponent(sound);
  // Moving the map out leaves the member empty, so the saved components are loaded once and their
  // entries are freed afterwards.
  if (DataMapPtr saved = std::move(m_SavedComponents)) {
    try {
      loadComponents(componentPrefix(number), saved);
    } catch (const std::exception& error) {
      // The exception ends here, so an island with unreadable components still gets its scene type
      // below and stays in the world.
      GRELK_WARN("Island " << number << ": its components could not be loaded: " << error.what());
    }
  }
  setSceneType(kSceneType);
  GRELK_DEBUG("Island: " << number << ", Octave: " << m_RandomOctaves << ", persistence: " << m_Persistence
                         << ", scale: " << m_Scale);
}

// ---------------------------------------------------------------- file

IslandRecord Island::makeRecord() const {
  IslandRecord record;
  {
    // Both lists are copied under one lock, so the record shows them as they were at the same
    // moment.
    std::lock_guard<std::mutex> lock(m_ListLock);
    record.spawnPositions = m_SpawnPositions;
    record.renewPoints = m_RenewPoints.inOrder();
  }
  record.middle = m_Middle;
  record.number = getIslandNumber();
  record.size = m_Size;
  record.random = m_Random;
  record.octaves = m_RandomOctaves;
  record.persistence = m_Persistence;
  record.scale = m_Scale;
  return record;
}

bool Island::save(const std::string& prefix, DataMapPtr& map) {
  if (!map) return false;
  const IslandRecord record = makeRecord();
  writeIslandRecord(*map, prefix, record);
  // Uses the number stored in the record, so the component keys and the record written above
  // agree.
  saveComponents(componentPrefix(record.number), map);
  return true;
}

namespace {

std::shared_ptr<framework::data::DataMap> copyEntriesStartingWith(const framework::data::DataMap& map, const std::string& prefix) {
  auto copy = std::make_shared<framework::data::DataMap>();
  const auto& entries = map.getEntries();
  // The entries are sorted by key, so those sharing a prefix lie next to each other: lower_bound
  // finds the first, and the walk can stop at the first key that differs.
  for (auto it = entries.lower_bound(prefix); it != entries.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it) {
    copy->set(it->first, it->second);
  }
  return copy;
}

}  // namespace

std::shared_ptr<Island> Island::fromRecord(const IslandRecord& record, const framework::data::DataMap& file,
                                           const std::shared_ptr<framework::Processing>& processing,
                                           const std::shared_ptr<IslandLinks>& links) {
  auto island = std::make_shared<Island>(record.middle, record.size, processing, record.random, links);
  // The components cannot be loaded before the init hook, so their entries wait here as a copy
  // that does not depend on the file's map. The prefix uses the number from the constructor's
  // table lookup, which is also how onAddedToWorld finds it, and not record.number.
  island->m_SavedComponents = copyEntriesStartingWith(file, componentPrefix(island->m_Number.load()));
  island->m_SpawnPositions = record.spawnPositions;
  island->m_RenewPoints.assign(record.renewPoints);
  island->setRandomOctaves(record.octaves);
  island->setPersistence(record.persistence);
  island->setScale(record.scale);
  return island;
}

// An unusable value is ignored and the present one stays; for a damaged record that is the value
// drawn in the constructor. The next two setters work the same way.
void Island::setRandomOctaves(double value) {
  if (isUsableOctaveCount(value)) m_RandomOctaves = value;
}

void Island::setPersistence(double value) {
  if (isUsablePersistence(value)) m_Persistence = value;
}

void Island::setScale(double value) {
  if (isUsableScale(value)) m_Scale = value;
}

// ---------------------------------------------------------------- queries

Vector4d Island::getSizeVector() const {
  const double s = static_cast<double>(m_Size);
  return Vector4d(s, s, s, 0.0);
}

// Changes only w of each sample. The sample positions must already be written, since the density
// is worked out from them.
void Island::generateIslandDensity(DensityLayer& layer) const {
  IslandShapeParameters parameters;
  parameters.middle = m_Middle;
  parameters.size = static_cast<double>(m_Size);
  parameters.octaves = m_RandomOctaves;
  parameters.persistence = m_Persistence;
  parameters.scale = m_Scale;
  const IslandShape shape = islandShapeFor(getIslandNumber(), m_Random);
  for (int i = 0; i < kSampleCount; ++i) layer[i].w = islandShapeDensity(shape, parameters, layer[i]);
}

// ---------------------------------------------------------------- spawn positions

void Island::onChunkMeshed(GridChunkMarchingCubes& chunk) {
  const Vector4d corner = chunk.getPosition();
  if (chunk.getDensityGrid()) {
    std::lock_guard<std::mutex> lock(m_ListLock);
    // A chunk that is meshed again is listed again; onChunkDropped removes every equal corner, so
    // a single drop clears them all.
    m_ChunkPositions.push_back(corner);
  }
  // Chunks below this height stay listed, and so keep the island in the world, but no spawn
  // position is searched in them.
  if (corner.y < kLowestSpawnChunk) return;
  std::shared_ptr<framework::Entity> area = chunk.weak_from_this().lock();
  if (!area) return;
  // The answer may come after the island is gone; the weak pointer then turns it into nothing
  // instead of keeping the island alive. m_ListLock is free by now, so an answer given during the
  // call itself can take it in onSpawnPositionFound.
  std::weak_ptr<framework::Entity> weakSelf = weak_from_this();
  m_Links->requestSpawnPosition(area, kSpawnObjectSize, [weakSelf](const Vector4d& found) {
    if (std::shared_ptr<framework::Entity> self = weakSelf.lock()) {
      static_cast<Island&>(*self).onSpawnPositionFound(found);
    }
  });
}

void Island::onSpawnPositionFound(const Vector4d& position) {
  if (isNone(position)) return;
  {
    std::lock_guard<std::mutex> lock(m_ListLock);
    m_SpawnPositions.push_back(position);
  }
  // Sent after the lock is released, so that whoever handles it can call back and take the
  // position just added.
  sendToProcessing(framework::messages::IslandPlacedMessage(shared_from_this()));
}

// Hands out the front entry, the one longest in the list, and removes it, so the same entry is not
// given to two callers. An empty list answers kNone.
Vector4d Island::takeSpawnPosition() {
  std::lock_guard<std::mutex> lock(m_ListLock);
  if (m_SpawnPositions.empty()) return kNone;
  return takeAt(m_SpawnPositions, m_SpawnPositions.begin());
}

Vector4d Island::takeSpawnPositionNear(const Vector4d& position) {
  std::lock_guard<std::mutex> lock(m_ListLock);
  // The limit is the square of 5 and is itself excluded: an offset of 3 in x and 4 in z gives 25
  // and does not match. The first match in list order is taken, not the nearest one.
  const auto found = std::find_if(m_SpawnPositions.begin(), m_SpawnPositions.end(),
                                  [&](const Vector4d& p) { return p.distanceSquared(position) < 25.0; });
  return found == m_SpawnPositions.end() ? kNone : takeAt(m_SpawnPositions, found);
}

Vector4d Island::takeSpawnPositionNearCenter() {
  std::lock_guard<std::mutex> lock(m_ListLock);
  if (m_SpawnPositions.empty()) return kNone;
  // The island's area, kept clear of its edges (more so along x, where the
  // neighbouring islands lie).
  const double s = static_cast<double>(m_Size);
  // With size 64 and a middle at x 100, z 0, the area starts at x 68, z -32. Positions with x
  // between 79 and 121 and z between -29 and 29 pass, the bounds themselves excluded.
  const double x0 = std::trunc(m_Middle.x - static_cast<double>(m_Size / 2));
  const double z0 = std::trunc(m_Middle.z - static_cast<double>(m_Size / 2));
  const auto inner = std::find_if(m_SpawnPositions.begin(), m_SpawnPositions.end(), [&](const Vector4d& p) {
    return x0 + 11.0 < p.x && p.x < x0 + s - 11.0 && z0 + 3.0 < p.z && p.z < z0 + s - 3.0;
  });
  if (inner != m_SpawnPositions.end()) return takeAt(m_SpawnPositions, inner);
  // With nothing in the inner area only the front entry is considered: it is taken if its x lies
  // beyond the middle's. Otherwise the answer is none and the list is unchanged.
  if (m_SpawnPositions.front().x > m_Middle.x) return takeAt(m_SpawnPositions, m_SpawnPositions.begin());
  return kNone;
}

Vector4d Island::getSpawnPositionNearCenter() {
  Vector4d surface;
  // A surface found here uses up nothing, so repeated calls may return the same place. Only the
  // fallback below removes an entry from the spawn list.
  if (m_Links->findTopSurface(m_Middle, surface) && !isNone(surface)) {
    GRELK_DEBUG("Spawn position near center: " << positionText(surface));
    return surface;
  }
  const Vector4d taken = takeSpawnPositionNearCenter();
  GRELK_DEBUG("Spawn position near center from movable list: " << positionText(taken));
  return taken;
}

Island::PositionList Island::getSpawnPositions() const {
  std::lock_guard<std::mutex> lock(m_ListLock);
  return m_SpawnPositions;
}

// ---------------------------------------------------------------- renew points

void Island::addRenewPoint(const std::shared_ptr<framework::Entity>& entity) {
  if (!entity) return;
  const Vector4d position = entity->getPosition();
  // The outcome and the limit are carried out of the locked block in locals, so that logging and
  // the message to the player happen without the lock.
  RenewPoints::Added added = RenewPoints::Added::Kept;
  std::size_t most = 0;
  {
    std::lock_guard<std::mutex> lock(m_ListLock);
    added = m_RenewPoints.add(position);
    most = m_RenewPoints.most();
  }
  if (added == RenewPoints::Added::Full) {
    GRELK_WARN("Island " << getIslandNumber() << " keeps no more than " << most << " renew points; " << position
                         << " is not renewed");
  }
  // Only a newly kept point earns experience, so an announcement that add() does not keep gives
  // the player nothing.
  if (added != RenewPoints::Added::Kept) return;
  if (std::shared_ptr<framework::Entity> player = m_Links->getPlayer()) {
    player->sendMessage(framework::messages::AddExperienceMessage(renewExperience(kSceneType)));
  }
}

double Island::getRenewFactor(double innerSquared, double outerSquared, const Vector4d& position) const {
  std::lock_guard<std::mutex> lock(m_ListLock);
  return m_RenewPoints.blendAt(innerSquared, outerSquared, position);
}

bool Island::isNearRenewPoint1(const Vector4d& position) const {
  std::lock_guard<std::mutex> lock(m_ListLock);
  return m_RenewPoints.anyWithin(1.0, position);
}

bool Island::isNearRenewPoint3(const Vector4d& position) const {
  std::lock_guard<std::mutex> lock(m_ListLock);
  // The limit is a squared distance: 9.0 for 3, as 1.0 is for 1 above.
  return m_RenewPoints.anyWithin(9.0, position);
}

bool Island::isRenewPoint(const Vector4d& position) const {
  std::lock_guard<std::mutex> lock(m_ListLock);
  return m_RenewPoints.contains(position);
}

Island::PositionList Island::getRenewPoints() const {
  std::lock_guard<std::mutex> lock(m_ListLock);
  return m_RenewPoints.inOrder();
}

// ---------------------------------------------------------------- chunk positions

bool Island::hasChunkPosition(const Vector4d& position) const {
  std::lock_guard<std::mutex> lock(m_ListLock);
  return std::any_of(m_ChunkPositions.begin(), m_ChunkPositions.end(),
                     [&](const Vector4d& c) { return sameXyz(c, position); });
}

bool Island::hasChunkAt(const Vector4d& position) const {
  // Stored corners are compared exactly, so the position is first brought to the corner of its
  // chunk; every position in one chunk gives the same answer.
  return hasChunkPosition(framework::math::chunkCorner(framework::math::worldToChunkIndex(position)));
}

Island::PositionList Island::getChunkPositions() const {
  std::lock_guard<std::mutex> lock(m_ListLock);
  return m_ChunkPositions;
}

void Island::onChunkDropped(GridChunkMarchingCubes& chunk) { onChunkDropped(chunk.getPosition()); }

void Island::onChunkDropped(const Vector4d& chunkCorner) {
  bool empty = false;
  {
    std::lock_guard<std::mutex> lock(m_ListLock);
    m_ChunkPositions.erase(std::remove_if(m_ChunkPositions.begin(), m_ChunkPositions.end(),
                                          [&](const Vector4d& c) { return sameXyz(c, chunkCorner); }),
                           m_ChunkPositions.end());
    // Also true when the dropped chunk was never listed and no other is, so such a drop can make
    // the island leave as well.
    empty = m_ChunkPositions.empty();
  }
  // An island that has already left sends no second DestroyedMessage when further chunks are
  // dropped.
  if (!empty || hasLeftProcessing()) return;
  sendMessage(framework::messages::DestroyedMessage());
  leaveProcessing();
}

void Island::leaveProcessing() {
  // The exchange lets just one caller see false, so the removal happens once even when two threads
  // arrive together.
  if (!m_LeftProcessing.exchange(true)) removeFromProcessing();
}

}  // namespace grelk
