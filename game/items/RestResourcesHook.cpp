#include "game/items/RestResourcesHook.h"

#include <utility>

#include "game/items/ReplaceableHook.h"

namespace grelk {

namespace rest_resources_hook {
ReplaceableHook<RestResourcesMaker>& maker() {
  static ReplaceableHook<RestResourcesMaker> hook;
  return hook;
}
}  // namespace rest_resources_hook

RestResourcesMaker setRestResourcesMaker(RestResourcesMaker maker) {
  return rest_resources_hook::maker().exchange(std::move(maker));
}

void addRestResources(framework::Entity& entity, InventoryItemType itemType) {
  if (const RestResourcesMaker maker = rest_resources_hook::maker().get()) maker(entity, itemType);
}

}  // namespace grelk
