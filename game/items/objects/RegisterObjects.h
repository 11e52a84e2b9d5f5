#pragma once
// The program entry's step for everything that can be in a world: the item
// creators of the objects built here (bridge posts, portals) and then the
// item registry itself.
namespace grelk {

// Puts the bridge post and portal creators into the creator table.
void registerObjectCreators();
// registerObjectCreators, then registerItems.
void registerWorldObjects();

}  // namespace grelk
