#pragma once
// The kinds of entity of this folder, for the registry of entity kinds the
// composition root fills: foods (banana, fruit, sugar, banana split, fuel,
// rotten banana) saved with their health (food saved rotten comes back
// rotten and looks it), the two saplings by their item type with their own
// keys, palms (food palms with their two flags or sugarcane with its own
// keys), the stone and the stone mine, and the oil refinery.
namespace grelk {

class EntityKinds;

void registerPlantKinds(EntityKinds& kinds);

}  // namespace grelk
