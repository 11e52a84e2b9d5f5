#pragma once
// The hand tools' kinds, for the registry of entity kinds the composition
// root fills: each tool's scene type (16, 17, 104, 106, 107) is made by its
// creator, saved with its item type and placed again when loaded; the item
// types 16, 17, 18, 19 and 24 are made by the same creators. The dirt-bomb
// tool (105) has no item type of its own (type 4 is the dirt bomb): its
// scene type is only made by its creator, and its records are the dropped
// dirt bomb's (game/weapons/bombs/BombKinds.h).
namespace grelk {

class EntityKinds;

void registerToolKinds(EntityKinds& kinds);

}  // namespace grelk
