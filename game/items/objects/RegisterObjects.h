#pragma once
// The kinds of entity built here, for the registry of entity kinds that the
// composition root (game/app/GameContent.h) fills: bridge posts (item 10),
// portals (scene type 20, item 22), the start planks and the scenery the
// missions place (wood logs, fences, metal trees, houses).
namespace grelk {

class EntityKinds;

void registerObjectKinds(EntityKinds& kinds);
// The creatures whose classes are not built yet, each one registration of a
// stand-in until its own module registers the real kind: the buddy (9; its
// item type 102 keeps the item table's stand-in).
void registerCreatureStandIns(EntityKinds& kinds);

}  // namespace grelk
