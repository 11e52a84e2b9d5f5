#include "game/items/objects/RegisterObjects.h"

#include "game/items/ItemCreatorTable.h"
#include "game/items/objects/BridgeStart.h"
#include "game/items/objects/Portal.h"

namespace grelk {

void registerObjectCreators() {
  setItemCreator(ITEM_BRIDGE, [](std::uint32_t, double, const framework::Vector4d& position) {
    return createBridgeStartEntity(position);
  });
  setItemCreator(ITEM_PORTAL, [](std::uint32_t, double, const framework::Vector4d& position) {
    return createPortalEntity(position);
  });
}

}  // namespace grelk
