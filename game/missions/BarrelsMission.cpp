/*
 * Turns terrain-dug notices into fuel items. The init hook subscribes the one handler, which
 * filters a notice by height, checks the two remembered lists and hands a new item to the base's
 * addToProcessing. Save and load only report false.
 */
#include "game/missions/BarrelsMission.h"

#include "framework/math/BracketedText.h"
#include "framework/platform/Logging.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemTypes.h"

namespace grelk {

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
  // Written as a negated range, so a height that is not a number is refused too.
  if (!(dug.y > -2.0 && dug.y < 0.0) || chunk.y != 0.0) return;
  if (m_Chunks.holds(chunk) || m_Digs.holds(dug)) return;
  GRELK_DEBUG(" Digging: " << vectorToString(chunk) << ", at position: " << vectorToString(dug));
  addToProcessing(InventoryFactory::createEntity(ITEM_FUEL, 0.0, dug + framework::Vector4d(0.0, 0.5, 0.0, 0.0)));
  m_Chunks.remember(chunk);
  m_Digs.remember(dug);
}

}  // namespace grelk
