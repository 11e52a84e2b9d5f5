#pragma once
// The catapult's kind, for the registry of entity kinds the composition
// root fills: item type 29, scene type 28, made again from its item type
// and then given back its stones.
namespace grelk {

class EntityKinds;

void registerCatapultKinds(EntityKinds& kinds);

}  // namespace grelk
