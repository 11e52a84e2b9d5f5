#pragma once
// The bombs' kinds, for the registry of entity kinds the composition root
// fills: the dirt bomb (item type 4) and the fire bomb (item type 30), and
// how bombs lying in the world are saved and come back.
//
//   scene type           record                     comes back as
//   105 (dropped)        "InventoryType" 4          the dirt bomb, dropped again
//                                                   once started (its sphere,
//                                                   pickable, scene type 105)
//   29 (fire bomb)       "InventoryType" 30         the fire bomb, by its type
//
// Scene type 105 also names the dirt-bomb tool, whose maker the tools
// register (game/weapons/tools/RegisterTools.h); it shares item type 4, and
// the game never saves that tool (it is only ever in a hand), so a 105
// record is a dirt bomb that lay in the world and comes back as one. Item
// type 4 belongs to this kind: a record of another item scene type that
// names it comes back dropped, with its body, too. Held, stored, thrown
// and aged dirt bombs (23, 0) and the creatures' thrown bombs (102) are not
// saved.
namespace grelk {

class EntityKinds;

void registerBombKinds(EntityKinds& kinds);

}  // namespace grelk
