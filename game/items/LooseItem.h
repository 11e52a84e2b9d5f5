#pragma once
// An item made to lie in the world by itself, in nobody's hand: from a
// saved record, or out of a destroyed inventory. It is dropped as its start
// runs, as a held item is let go, so that an item that takes its body only
// when dropped (the dirt bomb) lies there with its body, can be picked up,
// and is saved as itself. Other items do not heed the drop.
#include <cstdint>
#include <memory>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

// InventoryFactory::createEntity's item, dropped at its start; empty when
// nothing is made.
std::shared_ptr<framework::Entity> createLooseItem(std::int64_t type, double value,
                                                   const framework::Vector4d& position);

}  // namespace grelk
