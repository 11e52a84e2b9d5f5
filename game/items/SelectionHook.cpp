#include "game/items/SelectionHook.h"

#include <utility>

#include "framework/Entity.h"
#include "game/items/ReplaceableHook.h"

namespace grelk {

namespace selection_hook {
ReplaceableHook<SelectableMaker>& maker() {
  static ReplaceableHook<SelectableMaker> hook;
  return hook;
}
}  // namespace selection_hook

SelectableMaker setSelectableMaker(SelectableMaker maker) {
  return selection_hook::maker().exchange(std::move(maker));
}

void addSelectable(framework::Entity& entity, double size) {
  const SelectableMaker maker = selection_hook::maker().get();
  if (!maker) return;
  if (auto component = maker(entity.getSelf(), size)) entity.addComponent(component);
}

bool hasSelectable(const framework::Entity& entity) { return entity.getComponent<ViewRaySelectable>() != nullptr; }

}  // namespace grelk
