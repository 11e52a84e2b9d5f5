#pragma once
// The kinds of entity built here, for the registry of entity kinds that the
// composition root (game/app/GameContent.h) fills: bridge posts (item 10),
// portals (scene type 20, item 22), the start planks and the scenery the
// missions place (wood logs, fences, metal trees, houses).
namespace grelk {

class EntityKinds;

void registerObjectKinds(EntityKinds& kinds);

}  // namespace grelk
