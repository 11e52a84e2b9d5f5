/*
 * Holds the rest-resources maker in one process-wide slot; addRestResources passes the entity and
 * item type to whichever maker is set at that moment, and later changes do not reach back.
 */
#include "game/items/RestResourcesHook.h"

#include <utility>

#include "game/items/ReplaceableHook.h"

namespace grelk {

namespace rest_resources_hook {
MakerHook<RestResourcesMaker>& maker() {
  static MakerHook<RestResourcesMaker> hook;
  return hook;
}
}  // namespace rest_resources_hook

RestResourcesMaker setRestResourcesMaker(RestResourcesMaker maker) {
  return rest_resources_hook::maker().set(std::move(maker));
}

void addRestResources(framework::Entity& entity, InventoryItemType itemType) {
  rest_resources_hook::maker().addIfMade(entity, itemType);
}

}  // namespace grelk
