#include "game/items/LooseItem.h"

#include "framework/Entity.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "game/items/InventoryFactory.h"

namespace grelk {

std::shared_ptr<framework::Entity> createLooseItem(std::int64_t type, double value,
                                                   const framework::Vector4d& position) {
  std::shared_ptr<framework::Entity> item = InventoryFactory::createEntity(type, value, position);
  if (!item) return nullptr;
  // After the item's own set-up has subscribed to the drop. A plain
  // pointer: the hook list belongs to the item and dies with it.
  framework::Entity* self = item.get();
  item->getHooks().addStartHook([self] { self->sendMessage(framework::messages::DropHeldMessage()); });
  return item;
}

}  // namespace grelk
