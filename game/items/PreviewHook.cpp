/*
 * Keeps the preview maker in one process-wide slot, which setPreviewMaker fills and
 * addPlacementPreview reads at each call, so a new maker affects only previews added afterwards.
 */
#include "game/items/PreviewHook.h"

#include <utility>

#include "framework/Entity.h"
#include "game/items/ReplaceableHook.h"

namespace grelk {

namespace preview_hook {
MakerHook<PreviewMaker>& maker() {
  static MakerHook<PreviewMaker> hook;
  return hook;
}
}  // namespace preview_hook

PreviewMaker setPreviewMaker(PreviewMaker maker) { return preview_hook::maker().set(std::move(maker)); }

void addPlacementPreview(framework::Entity& entity, const std::shared_ptr<framework::component::NodeComponent>& node,
                         PreviewKind kind) {
  preview_hook::maker().addIfMade(entity, node, kind);
}

}  // namespace grelk
