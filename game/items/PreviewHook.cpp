#include "game/items/PreviewHook.h"

#include <utility>

#include "framework/Entity.h"
#include "game/items/ReplaceableHook.h"

namespace grelk {

namespace preview_hook {
ReplaceableHook<PreviewMaker>& maker() {
  static ReplaceableHook<PreviewMaker> hook;
  return hook;
}
}  // namespace preview_hook

PreviewMaker setPreviewMaker(PreviewMaker maker) { return preview_hook::maker().exchange(std::move(maker)); }

void addPlacementPreview(framework::Entity& entity, const std::shared_ptr<framework::component::NodeComponent>& node,
                         PreviewKind kind) {
  const PreviewMaker maker = preview_hook::maker().get();
  if (!maker) return;
  if (auto component = maker(entity.getSelf(), node, kind)) entity.addComponent(component);
}

}  // namespace grelk
