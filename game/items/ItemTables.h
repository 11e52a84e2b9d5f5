#pragma once
// The two process-wide tables behind InventoryFactory, for its own files
// only: everyone else asks the facade.
#include <vector>

#include "game/items/ItemRecord.h"

namespace grelk::itemtables {

// 106 records, index = type; made with default records when first used
// and never resized.
std::vector<InventoryItemInfo>& registry();
// 7 entries, index = group.
std::vector<InventoryGroupInfo>& groups();

// Stores every recipe into its record, in the registry's order (ItemRecipes.cpp).
void storeRecipes();

}  // namespace grelk::itemtables
