/*
 * Furnishes the start island step by step as island messages arrive, with a flag for each group so
 * that a finished one is not built again. handleIslandCreated drives it: the create methods make
 * entities, hand them over to be added and set their flags, and a group that finds no spawn
 * position waits for a later message. Both createDoor and loadMission pass the door to setDoor,
 * which lists the chunks the spiral touches; digTunnel compares that list with the island's chunks
 * before sending the digs. m_DoorLock keeps side, place and chunk list in step.
 */
#include "game/missions/StartObjectsMission.h"

#include <algorithm>
#include <cmath>

#include "framework/data/DataMap.h"
#include "framework/math/BracketedText.h"
#include "framework/math/ChunkCoordinates.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/platform/Logging.h"
#include "framework/platform/Random.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemTypes.h"
#include "game/items/WoodenTower.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/items/placing/SpawnFactory.h"
#include "game/world/Island.h"

namespace grelk {

namespace {

constexpr const char* kDoorCreatedKey = "DoorCreated";
constexpr const char* kBuddiesCreatedKey = "BuddiesCreated";
constexpr const char* kStoreHouseCreatedKey = "StoreHouseCreated";
constexpr const char* kBoxesCreatedKey = "BoxesCreated";
constexpr const char* kTreesCreatedKey = "TreesCreated";
constexpr const char* kDoorSideKey = "DoorSide";
constexpr const char* kDoorPositionKey = "DoorPosition";

constexpr int kStartIsland = 1;
constexpr int kSecondIsland = 2;
constexpr int kMostBuddies = 2;
constexpr int kTrees = 3;
constexpr int kPlanks = 3;
constexpr double kPlankStep = 1.2;
constexpr double kPi = 3.14159265358979323846;

// What the storehouse starts with: a stick, a metal building piece, three
// palm saplings and three sugarcane saplings.
constexpr InventoryItemType kStoreHouseItems[] = {ITEM_STICK,         ITEM_METAL_PIECE,       ITEM_PALM_SAPLING,
                                                  ITEM_PALM_SAPLING,  ITEM_PALM_SAPLING,      ITEM_SUGARCANE_SAPLING,
                                                  ITEM_SUGARCANE_SAPLING, ITEM_SUGARCANE_SAPLING};

// Side 0, the initial value, means that no door is known: nothing is saved for it and no tunnel is
// dug.
bool isKnownSide(std::int32_t side) { return side >= 1 && side <= 4; }

// Guards the door read from a save. A NaN height would never reach the stop at 3.0 in tunnelDigs,
// so the spiral would run on to its angle limit.
bool isFinite(const framework::Vector4d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Where the spiral starts decides which way it first leaves the door: mainly +z for side 1, -x for
// side 2, -z for side 3, and +x with +z for side 4. For side 2, sin(1.5 pi) is -1 and the z term
// is about 0.
double startAngle(std::int32_t side) {
  switch (side) {
    case 2:
      return 1.5 * kPi;
    case 3:
      return kPi;
    case 4:
      return kPi / 3.0;
    default:
      return 1.9 * kPi;
  }
}

framework::Vector4d chunkOf(const framework::Vector4d& position) {
  return framework::math::chunkCorner(framework::math::worldToChunkIndex(position));
}

bool loadFlag(const framework::data::DataMap& map, const std::string& prefix, const char* key) {
  return map.getOr<bool>(framework::data::makeKey(prefix, key), false);
}

}  // namespace

const framework::Vector4d StartObjectsMission::kStoreHousePosition(16.0, -3.2, -1.0, 0.0);

StartObjectsMission::StartObjectsMission(MissionLinks links) : BaseMission(kName, std::move(links)) {
  // A plain pointer: the hook list belongs to this mission and dies with it.
  getHooks().addInitHook([this] { onInit(); });
}

StartObjectsMission::~StartObjectsMission() = default;

void StartObjectsMission::onInit() { listen(&StartObjectsMission::handleIslandCreated); }

bool StartObjectsMission::saveMission(const std::string& prefix, MapPtr& map) {
  if (!map) return false;
  map->setKey(prefix, kDoorCreatedKey, m_DoorCreated.load());
  map->setKey(prefix, kBuddiesCreatedKey, m_BuddiesCreated.load());
  map->setKey(prefix, kStoreHouseCreatedKey, m_StoreHouseCreated.load());
  map->setKey(prefix, kBoxesCreatedKey, m_BoxesCreated.load());
  map->setKey(prefix, kTreesCreatedKey, m_TreesCreated.load());
  // Side and position are read under one lock so that the saved pair belongs to the same door.
  std::lock_guard<std::mutex> lock(m_DoorLock);
  if (isKnownSide(m_DoorSide)) {
    map->setKey(prefix, kDoorSideKey, m_DoorSide);
    map->setKey(prefix, kDoorPositionKey, m_DoorPosition);
  }
  return true;
}

bool StartObjectsMission::loadMission(const std::string& prefix, MapPtr& map) {
  if (!map) return false;
  m_DoorCreated = loadFlag(*map, prefix, kDoorCreatedKey);
  m_BuddiesCreated = loadFlag(*map, prefix, kBuddiesCreatedKey);
  m_StoreHouseCreated = loadFlag(*map, prefix, kStoreHouseCreatedKey);
  m_BoxesCreated = loadFlag(*map, prefix, kBoxesCreatedKey);
  m_TreesCreated = loadFlag(*map, prefix, kTreesCreatedKey);
  if (!m_DoorCreated) return true;
  const std::int32_t side = map->getOr<std::int32_t>(framework::data::makeKey(prefix, kDoorSideKey), 0);
  const framework::Vector4d door =
      map->getOr<framework::Vector4d>(framework::data::makeKey(prefix, kDoorPositionKey), framework::Vector4d());
  // A missing side falls back to 0 and fails this test. The door then still counts as created, so
  // no second one is built, but m_DoorSide stays 0 and digTunnel returns early.
  if (isKnownSide(side) && isFinite(door) && !isNoSpawnPosition(door)) {
    std::lock_guard<std::mutex> lock(m_DoorLock);
    setDoor(side, door);
  } else {
    GRELK_INFO("StartObjectsMission: the door's place was not saved; no tunnel is dug from it");
  }
  return true;
}

std::int32_t StartObjectsMission::getDoorSide() const {
  std::lock_guard<std::mutex> lock(m_DoorLock);
  return m_DoorSide;
}

framework::Vector4d StartObjectsMission::getDoorPosition() const {
  std::lock_guard<std::mutex> lock(m_DoorLock);
  return m_DoorPosition;
}

void StartObjectsMission::handleIslandCreated(const framework::messages::IslandPlacedMessage& message) {
  // m_SecondIslandSeen is not saved, so a loaded world with the five saved flags set still gets
  // past this test until island 2 reports. Until then, messages for island 1 can dig the loaded
  // door's tunnel.
  if (m_BuddiesCreated && m_DoorCreated && m_BoxesCreated && m_StoreHouseCreated && m_SecondIslandSeen &&
      m_TreesCreated) {
    return;
  }
  m_Island = std::dynamic_pointer_cast<Island>(message.getEntity());
  if (!m_Island) {
    GRELK_DEBUG("Bad island in IslandCreatedMessage received by " << kName);
    return;
  }
  const std::shared_ptr<Island> island = m_Island;
  const int number = island->getIslandNumber();
  if (number == kStartIsland) {
    if (!m_DoorCreated) createDoor();
    if (!m_BuddiesCreated) createBuddies(*island);
    if (!m_TreesCreated) createMetalTree(*island);
    // createMetalTree sets m_TreesCreated with the third tree, so the boxes follow within that
    // same message.
    if (m_TreesCreated && !m_BoxesCreated) createBoxes();
    if (!m_StoreHouseCreated) createStoreHouse();
    if (m_DoorCreated) digTunnel(*island);
  } else if (number == kSecondIsland) {
    m_SecondIslandSeen = true;
  }
}

// The caller holds m_DoorLock. It is not a recursive mutex, so taking it again in here would be an
// error.
void StartObjectsMission::setDoor(std::int32_t side, const framework::Vector4d& position) {
  m_DoorSide = side;
  m_DoorPosition = position;
  m_TunnelChunks.clear();
  for (const TunnelDig& dig : tunnelDigs(position, side)) {
    // A hole reaches into the chunks next to its centre's.
    for (double dx : {-dig.radius, 0.0, dig.radius}) {
      // Each dig is sampled at 27 points, its centre and one radius either way on each axis.
      // Neighbouring digs mostly share chunks, so a corner is added only if the list lacks it;
      // digTunnel counts entries, and duplicates would distort that count.
      for (double dy : {-dig.radius, 0.0, dig.radius}) {
        for (double dz : {-dig.radius, 0.0, dig.radius}) {
          const framework::Vector4d corner = chunkOf(dig.centre + framework::Vector4d(dx, dy, dz, 0.0));
          if (std::find(m_TunnelChunks.begin(), m_TunnelChunks.end(), corner) == m_TunnelChunks.end()) {
            m_TunnelChunks.push_back(corner);
          }
        }
      }
    }
  }
}

void StartObjectsMission::createDoor() {
  const std::int32_t side = framework::platform::random() % 4 + 1;
  const int d = framework::platform::random() % 7 + 1;
  const framework::Vector4d lift(0.0, 0.5, 0.0, 0.0);
  framework::Vector4d door;
  if (side == 1 || side == 3) {
    const double z = side == 1 ? 5.0 : -5.0;
    // With d = 3 the planks stand at x = 13, 14.2 and 15.4, and the tunnel starts at 14.6. Sides 2
    // and 4 do the same along z: planks at 1, -0.2 and -1.4, tunnel from -0.6.
    double x = 10.0 + d;
    for (int i = 0; i < kPlanks; ++i) {
      addToWorld(spawnEntityBySceneType(START_OBJECT, framework::Vector4d(x, -3.0, z, 0.0) + lift));
      x += kPlankStep;
    }
    door = framework::Vector4d(11.6 + d, -3.0, z, 0.0);
  } else {
    const double x = side == 2 ? 10.0 : 21.5;
    double z = 4.0 - d;
    for (int i = 0; i < kPlanks; ++i) {
      addToProcessingThen<StartObjectsMission>(
          spawnEntityBySceneType(START_OBJECT, framework::Vector4d(x, -3.0, z, 0.0) + lift),
          [](StartObjectsMission& self, const EntityPtr& plank) { self.turnDoorPlank(plank); });
      z -= kPlankStep;
    }
    door = framework::Vector4d(x, -3.0, 2.4 - d, 0.0);
  }
  {
    std::lock_guard<std::mutex> lock(m_DoorLock);
    setDoor(side, door);
  }
  // Set after the door's place is stored. saveMission reads this flag before the place, so a save
  // that sees this new door as created also finds its side and position.
  m_DoorCreated = true;
}

// Used for sides 2 and 4 only, whose planks are lined up along z. The target lies 100 units along
// x from the plank itself, so each plank gets the same direction wherever it stands.
void StartObjectsMission::turnDoorPlank(const EntityPtr& plank) {
  if (!plank) return;
  plank->sendMessage(framework::messages::RotateToMessage(plank->getPosition() + framework::Vector4d(100.0, 0.0, 0.0, 0.0),
                                                          false));
}

std::vector<StartObjectsMission::TunnelDig> StartObjectsMission::tunnelDigs(const framework::Vector4d& door,
                                                                            std::int32_t side) {
  std::vector<TunnelDig> digs;
  framework::Vector4d p = door;
  double a = startAngle(side);
  double r = 0.0;
  while (a <= 16.0 * kPi) {
    // r is 0 only in the first round, which gives the hole at the door radius 1.0 and the rest
    // 1.5. That round's offsets are 0 too, so the second hole sits straight above the first.
    digs.push_back({p, r == 0.0 ? 1.0 : 1.5});
    p.x = door.x + r * a * std::sin(a);
    p.z = door.z + r * (a + kPi / 2.0) * std::sin(a + kPi / 2.0);
    p.y = p.y + 0.08;
    // Height normally ends the spiral: from -3, steps of 0.08 need about 75 rounds to reach 3.0,
    // in which the angle grows by only about 2.25, far short of 16 pi.
    if (p.y >= 3.0) break;
    a += 0.03;
    r += 0.03;
  }
  return digs;
}

void StartObjectsMission::digTunnel(Island& island) {
  std::vector<framework::Vector4d> chunks;
  framework::Vector4d door;
  std::int32_t side = 0;
  {
    // Copies are taken so that the lock is free again while chunks are counted and digs are sent.
    std::lock_guard<std::mutex> lock(m_DoorLock);
    if (!isKnownSide(m_DoorSide)) return;
    chunks = m_TunnelChunks;
    door = m_DoorPosition;
    side = m_DoorSide;
  }
  // A dig only reaches chunks that are there: dig again only when more of
  // the tunnel's chunks have come, not on every message.
  const std::size_t meshed = static_cast<std::size_t>(std::count_if(
      chunks.begin(), chunks.end(), [&island](const framework::Vector4d& c) { return island.hasChunkPosition(c); }));
  // After a dig with 3 chunks meshed, a message that still finds 3 stops here, while one that
  // finds 4 sends the whole spiral again, not just the part in the new chunk.
  if (meshed <= m_TunnelChunksDug) return;
  m_TunnelChunksDug = meshed;
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return;
  for (const TunnelDig& dig : tunnelDigs(door, side)) {
    processing->send(framework::messages::CarveTerrainMessage(dig.radius, dig.centre));
  }
  ++m_TunnelDigCount;
}

void StartObjectsMission::createBuddies(Island& island) {
  for (int i = 0; i < kMostBuddies; ++i) {
    framework::Vector4d position = island.takeSpawnPosition();
    // Without a first position the flag stays false and a later message tries again. Once one
    // buddy is placed the flag is set, so a missing second position leaves the island with one.
    if (isNoSpawnPosition(position)) return;
    position.y += 1.0;
    addToWorld(spawnEntityBySceneType(BUDDY, position));
    m_BuddiesCreated = true;
    GRELK_DEBUG("Buddy at position: " << vectorToString(position));
  }
}

void StartObjectsMission::createMetalTree(Island& island) {
  const framework::Vector4d position = island.takeSpawnPosition();
  // A message without a free position adds nothing to the count, so the tree is tried again on a
  // later one.
  if (isNoSpawnPosition(position)) return;
  addToWorld(spawnEntityBySceneType(METAL_TREE, position));
  ++m_TreeCount;
  if (m_TreeCount >= kTrees) m_TreesCreated = true;
  GRELK_DEBUG("Tree (metal) at position: " << vectorToString(position));
}

void StartObjectsMission::createBoxes() {
  for (int i = 0; i < 3; ++i) {
    // The boxes are stacked one unit apart in height, each shifted by 0.2 along z: (13, -3, -2.3),
    // (13, -2, -2.1), (13, -1, -1.9).
    addToWorld(InventoryFactory::createEntity(ITEM_WOODEN_BOX, 5.0,
                                              framework::Vector4d(13.0, i - 3.0, 0.2 * i - 2.3, 0.0)));
  }
  m_BoxesCreated = true;
}

void StartObjectsMission::createStoreHouse() {
  auto storehouse = std::make_shared<WoodenTower>(kStoreHousePosition, getProcessing(), false);
  // The items are sent from the callback, which receives the storehouse once it has been added.
  addToProcessingThen<StartObjectsMission>(
      storehouse, [](StartObjectsMission& self, const EntityPtr& added) { self.fillStoreHouse(added); });
  m_StoreHouseCreated = true;
  GRELK_DEBUG("StoreHouse: " << vectorToString(kStoreHousePosition));
}

void StartObjectsMission::fillStoreHouse(const EntityPtr& storehouse) {
  if (!storehouse) return;
  for (InventoryItemType type : kStoreHouseItems) {
    if (const EntityPtr item = InventoryFactory::createItemEntity(type)) storehouse->sendMessage(StoreItemMessage(item));
  }
}

}  // namespace grelk
