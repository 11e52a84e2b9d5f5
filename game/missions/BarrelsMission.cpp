#include "game/missions/BarrelsMission.h"

#include <algorithm>

#include "framework/platform/Logging.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemTypes.h"
#include "game/missions/MissionText.h"

namespace grelk {

namespace {

bool samePlace(const framework::Vector4d& a, const framework::Vector4d& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool holds(const std::deque<framework::Vector4d>& list, const framework::Vector4d& place) {
  return std::any_of(list.begin(), list.end(), [&place](const framework::Vector4d& p) { return samePlace(p, place); });
}

void remember(std::deque<framework::Vector4d>& list, const framework::Vector4d& place) {
  if (list.size() > BarrelsMission::kRemembered) list.pop_front();
  list.push_back(place);
}

}  // namespace

BarrelsMission::BarrelsMission(MissionLinks links) : BaseMission(kName, std::move(links)) {
  getHooks().addInitHook([this] { onInit(); });
}

BarrelsMission::~BarrelsMission() = default;

void BarrelsMission::onInit() { listen(&BarrelsMission::handleDigging); }

bool BarrelsMission::saveMission(const std::string&, MapPtr&) { return false; }

bool BarrelsMission::loadMission(const std::string&, MapPtr&) { return false; }

void BarrelsMission::handleDigging(const framework::messages::TerrainDugMessage& message) {
  const framework::Vector4d dug = message.getPosition();
  const framework::Vector4d chunk = message.getChunkPosition();
  if (!(dug.y > -2.0 && dug.y < 0.0) || chunk.y != 0.0) return;
  if (holds(m_Chunks, chunk) || holds(m_Digs, dug)) return;
  GRELK_DEBUG(" Digging: " << vectorToString(chunk) << ", at position: " << vectorToString(dug));
  addToProcessing(InventoryFactory::createEntity(ITEM_FUEL, 0.0, dug + framework::Vector4d(0.0, 0.5, 0.0, 0.0)));
  remember(m_Chunks, chunk);
  remember(m_Digs, dug);
}

}  // namespace grelk
