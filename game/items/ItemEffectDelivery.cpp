/*
 * Turns an item's effect into messages to the entity that receives it, in the order fuel, healing,
 * strength. A null entity receives nothing.
 */
#include "framework/Entity.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/items/InventoryData.h"

namespace grelk {

void applyItemEffect(const ItemEffect& effect, const std::shared_ptr<framework::Entity>& entity) {
  if (!entity) return;
  namespace fm = framework::messages;
  // Only an exact zero is skipped; a negative amount is still sent.
  if (effect.energy != 0.0) entity->sendMessage(fm::AddFuelMessage(effect.energy));
  if (effect.health != 0.0) entity->sendMessage(fm::HealMessage(effect.health));
  if (effect.strength != 0.0) entity->sendMessage(fm::AddStrengthMessage(effect.strength));
}

}  // namespace grelk
