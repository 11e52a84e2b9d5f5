#pragma once
// How bombs lying in the world are saved and come back.
//
//   scene type           record                     comes back as
//   105 (dropped)        "InventoryType" 4          the dirt bomb, dropped again
//                                                   once started (its sphere,
//                                                   pickable, scene type 105)
//   29 (fire bomb)       "InventoryType" 30         the fire bomb, by its type
//
// Scene type 105 also names the dirt-bomb tool, which shares item type 4;
// the game never makes that tool but from such a record, so a 105 record is
// a dirt bomb that lay in the world and comes back as one. Held, stored,
// thrown and aged dirt bombs (23, 0) and the creatures' thrown bombs (102)
// are not saved.
namespace grelk {

class EntityKinds;

void addBombKinds(EntityKinds& kinds);

}  // namespace grelk
