#pragma once
// The one table through which the item registry makes entities: for every
// item type (and the storehouse and the buddy) the creator of its entity.
// It is a view of the installed registry of entity kinds (game/saving/
// EntityKinds.h): the creator of a type is the one of the kind whose entry
// owns it. A type no kind owns yet gets a stand-in: a plain InventoryEntity
// with the type's model, and a "[warn ] " line (once per type) saying that
// the full creator is missing, so a stand-in is never taken for the real
// thing.
#include <cstdint>

#include "game/items/ItemTypes.h"
#include "game/saving/StandardKinds.h"

namespace grelk {

// The creator of a type: the owning kind's, else the stand-in; empty for
// types that have no entity (0, 31 to 100, 103 to 105, anything outside).
ItemCreator getItemCreator(std::int64_t type);
// True when a kind owns the type (its creator is not the stand-in).
bool hasFullItemCreator(std::int64_t type);

// Forgets which stand-ins have been reported, so that the next stand-in of
// each type is reported again (a test that checks the report starts here).
void forgetStandInReports();

// The stand-in itself: a plain item entity of the type at the position.
EntityKind::EntityPtr createStandInItem(std::int64_t type, const framework::Vector4d& position);

}  // namespace grelk
