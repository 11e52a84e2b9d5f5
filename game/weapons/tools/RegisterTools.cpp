#include "game/weapons/tools/RegisterTools.h"

#include "game/items/ItemRecordKinds.h"
#include "game/weapons/tools/ToolKinds.h"
#include "game/weapons/tools/WeaponTool.h"

namespace grelk {

namespace RegisterTools_cpp {

struct ToolRegistration {
  const ToolKind& kind;
  // The tools whose own save adds keys to their record.
  bool ownSave;
};

}  // namespace RegisterTools_cpp

void registerToolKinds(EntityKinds& kinds) {
  using RegisterTools_cpp::ToolRegistration;
  const ToolRegistration tools[] = {{bombGunKind(), true}, {blueEyeKind(), false}, {axeKind(), false},
                                    {drillKind(), false},  {cannonKind(), true}};
  for (const ToolRegistration& tool : tools) {
    const ToolKind* kind = &tool.kind;
    const EntityCreator make = [kind](const framework::Vector4d& position) { return createToolOfKind(*kind, position); };
    // The value (a mass for placed items) is not used: each tool has its own.
    kinds.add(placedKindEntry(kind->sceneType, make, tool.ownSave).withItem(kind->itemType, itemAt(make)));
  }
  kinds.add(EntityKindEntry(dirtBombToolKind().sceneType).madeBy(&createDirtBombTool));
}

}  // namespace grelk
