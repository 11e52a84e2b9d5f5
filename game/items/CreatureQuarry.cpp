/*
 * Keeps one process-wide source, made on first use, and calls it afresh at every lookup.
 */
#include "game/items/CreatureQuarry.h"

#include <utility>

#include "game/items/ReplaceableHook.h"

namespace grelk {

namespace creature_quarry {

ReplaceableHook<CreatureQuarry>& hook() {
  static ReplaceableHook<CreatureQuarry> quarry;
  return quarry;
}

}  // namespace creature_quarry

CreatureQuarry setCreatureQuarry(CreatureQuarry quarry) { return creature_quarry::hook().exchange(std::move(quarry)); }

std::shared_ptr<framework::Entity> creatureQuarry() {
  // The call runs on a copy, so an exchange meanwhile cannot destroy the source under it.
  const CreatureQuarry quarry = creature_quarry::hook().get();
  return quarry ? quarry() : nullptr;
}

}  // namespace grelk
