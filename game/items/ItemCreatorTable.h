#pragma once
// The one table through which the item registry makes entities: for every
// item type (and the storehouse and the buddy) the creator of its entity.
// The modules that build the item classes (food, building pieces, weapons,
// creatures) put their creators in with setItemCreator when the program is
// put together, before the registry is used. A type whose class is not
// built yet gets a stand-in: a plain InventoryEntity with the type's model,
// and a "[warn ] " line (once per type) saying that the full creator is
// missing, so a stand-in is never taken for the real thing.
//
// Filled before any worker starts, only read afterwards.
#include <cstdint>

#include "game/items/ItemTypes.h"
#include "game/saving/StandardKinds.h"

namespace grelk {

// Replaces the creator of a type (1 to 30, 101 or 102); others are ignored
// with a "[warn ] " line. An empty creator brings the stand-in back.
void setItemCreator(InventoryItemType type, ItemCreator creator);
// The creator of a type: the one set, else the stand-in; empty for types
// that have no entity (0, 31 to 100, 103 to 105, anything outside).
ItemCreator getItemCreator(std::int64_t type);
// True when a real creator was set for the type.
bool hasFullItemCreator(std::int64_t type);

// Forgets which stand-ins have been reported, so that the next stand-in of
// each type is reported again (a test that checks the report starts here).
void forgetStandInReports();

// The stand-in itself: a plain item entity of the type at the position.
EntityKind::EntityPtr createStandInItem(std::int64_t type, const framework::Vector4d& position);

}  // namespace grelk
