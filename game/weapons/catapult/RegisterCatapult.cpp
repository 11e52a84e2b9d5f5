#include "game/weapons/catapult/RegisterCatapult.h"

#include "game/entities/SceneType.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/ItemRecordKinds.h"
#include "game/saving/EntityKinds.h"
#include "game/saving/StandardKinds.h"
#include "game/weapons/catapult/Catapult.h"

namespace grelk {

void registerCatapultCreator() {
  setItemCreator(ITEM_CATAPULT,
                 [](std::uint32_t, double, const framework::Vector4d& position) { return createCatapult(position); });
}

void addCatapultKind(EntityKinds& kinds) {
  kinds.add(CATAPULT, std::make_shared<RegisteredItemKind>(&createRegisteredItemOfType, &itemTypeOfEntity));
}

}  // namespace grelk
