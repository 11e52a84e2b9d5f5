/*
 * Keeps the highlight's maker in a process-wide slot and recognises what it made by its mark.
 */
#include "game/items/SelectionHook.h"

#include <utility>

#include "framework/Component.h"
#include "framework/Entity.h"
#include "game/items/ReplaceableHook.h"

namespace grelk {

namespace selection_hook {
MakerHook<SelectableMaker>& maker() {
  static MakerHook<SelectableMaker> hook;
  return hook;
}
}  // namespace selection_hook

SelectableMaker setSelectableMaker(SelectableMaker maker) { return selection_hook::maker().set(std::move(maker)); }

void addSelectable(framework::Entity& entity, double size, const framework::Vector4d& offset) {
  selection_hook::maker().addIfMade(entity, size, offset);
}

// Searches by the mark because the component's own type is unknown to this module; without a
// maker, addSelectable leaves no mark to find.
bool hasSelectable(const framework::Entity& entity) { return entity.getComponent<ViewRaySelectable>() != nullptr; }

}  // namespace grelk
