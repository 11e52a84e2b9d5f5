#pragma once
// The kinds of entity a world file and a chunk file bring back, by scene
// type, each with the creator that makes it again: items through the
// creator table, portals and the other placed kinds, static objects, wood
// logs and the other spawned kinds through the spawn table. Kinds whose
// classes are not built here (food, saplings, palms, storehouses, robots)
// are registered by whoever builds them.
#include <memory>

namespace grelk {

class EntityKinds;

std::shared_ptr<EntityKinds> makeWorldObjectKinds();
// Adds the kinds above to a registry being filled.
void addWorldObjectKinds(EntityKinds& kinds);

}  // namespace grelk
