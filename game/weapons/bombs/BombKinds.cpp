#include "game/weapons/bombs/BombKinds.h"

#include <memory>

#include "framework/Entity.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemRecordKinds.h"
#include "game/saving/EntityRecordKeys.h"
#include "game/saving/StandardKinds.h"
#include "game/weapons/bombs/DirtBomb.h"
#include "game/weapons/bombs/FireBomb.h"

namespace grelk {

namespace BombKinds_cpp {

class DroppedDirtBombKind : public EntityKind {
 public:
  bool describe(const framework::Entity& entity, const std::string&, EntityRecordKeys& keys) const override {
    keys.inventoryType = itemTypeOfEntity(entity);
    return false;
  }

  EntityPtr make(const EntityRecordToLoad& record) const override {
    EntityPtr bomb = createBombInventoryItem(record.position);
    // Dropped again once its set-up has subscribed to the drop: it gets its
    // sphere where it lay, and can be picked up and saved as lying again.
    framework::Entity* self = bomb.get();  // the hook list dies with the bomb
    bomb->getHooks().addStartHook([self] { self->sendMessage(framework::messages::DropHeldMessage()); });
    return bomb;
  }
};

}  // namespace BombKinds_cpp

void registerBombKinds(EntityKinds& kinds) {
  kinds.add(EntityKindEntry(DIRT_BOMB_TOOL)
                .savedAs(std::make_shared<BombKinds_cpp::DroppedDirtBombKind>())
                .withItem(ITEM_DIRT_BOMB, itemAt(&createBombInventoryItem)));
  kinds.add(EntityKindEntry(FIRE_BOMB).savedAs(itemRecordRule()).withItem(ITEM_FIRE_BOMB, itemAt(&createFireBomb)));
}

}  // namespace grelk
