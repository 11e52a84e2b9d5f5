#include "game/weapons/tools/RegisterTools.h"

#include "game/items/ItemCreatorTable.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/weapons/tools/ToolKinds.h"
#include "game/weapons/tools/WeaponTool.h"

namespace grelk {

namespace RegisterTools_cpp {

const ToolKind* const kTools[] = {&bombGunKind(), &blueEyeKind(), &axeKind(),
                                  &drillKind(),   &cannonKind(),  &dirtBombToolKind()};

// The dirt-bomb tool has no item type of its own (type 4 is the dirt bomb,
// whose creator is the bomb's): it is made only by its scene type.
bool hasOwnItemType(const ToolKind& kind) { return kind.itemType != ITEM_DIRT_BOMB; }

std::shared_ptr<framework::Entity> makeTool(const ToolKind& kind, const framework::Vector4d& position) {
  return createToolOfKind(kind, position);
}

}  // namespace RegisterTools_cpp

void registerToolCreators() {
  using namespace RegisterTools_cpp;
  for (const ToolKind* kind : kTools) {
    // The value (a mass for placed items) is not used: each tool has its own.
    if (hasOwnItemType(*kind)) {
      setItemCreator(kind->itemType, [kind](std::uint32_t, double, const framework::Vector4d& position) {
        return makeTool(*kind, position);
      });
    }
    setSceneTypeSpawner(kind->sceneType,
                        [kind](const framework::Vector4d& position) { return makeTool(*kind, position); });
  }
}

void unregisterToolCreators() {
  using namespace RegisterTools_cpp;
  for (const ToolKind* kind : kTools) {
    if (hasOwnItemType(*kind)) setItemCreator(kind->itemType, nullptr);
    setSceneTypeSpawner(kind->sceneType, nullptr);
  }
}

}  // namespace grelk
