#pragma once
// The kinds of entity of this folder that a saved world brings back: foods
// with their health (food saved rotten comes back rotten and looks it),
// saplings by their item type with their own keys, and palms, which are
// food palms with their two flags or sugarcane with its own keys.
namespace grelk {

class EntityKinds;

void addPlantKinds(EntityKinds& kinds);

}  // namespace grelk
