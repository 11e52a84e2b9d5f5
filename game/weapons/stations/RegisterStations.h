#pragma once
// The bomb-gather station's kind, for the registry of entity kinds the
// composition root fills: item type 20, a plain item (scene type 4) made
// again by its item type.
namespace grelk {

class EntityKinds;

void registerStationKinds(EntityKinds& kinds);

}  // namespace grelk
