#pragma once
// Puts the catapult into the game: its creator into the item creator table
// (item type 29, in place of the stand-in) and its kind of entity into the
// kinds a saved world brings back (scene type 28: made again from its item
// type, then given back its stones). Called once when the program is put
// together, before the item registry is used.
namespace grelk {

class EntityKinds;

void registerCatapultCreator();
void addCatapultKind(EntityKinds& kinds);

}  // namespace grelk
