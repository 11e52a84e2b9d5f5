#pragma once
// The items' start-up steps, run by the program entry on the main thread
// before any world exists: registerItems fills the item registry's tables
// (records, recipes, texts); registerItemKinds adds the kinds of entity built
// in this folder to the registry of entity kinds the composition root fills:
// the plain items (metal pieces, sticks, wooden boxes; scene type 4, made
// again by item type), the circuit boards (5) and the wooden storehouse
// (12, item type 101: a placement preview; a saved one comes back placed,
// with its stores).
namespace grelk {

class EntityKinds;

void registerItems();
void registerItemKinds(EntityKinds& kinds);

}  // namespace grelk
