#pragma once
// The program entry's step for everything that can be in a world: the item
// creators of the objects built here (bridge posts, portals), the item
// registry itself, and the registry of entity kinds that loading uses.
namespace grelk {

// Puts the bridge post and portal creators into the creator table.
void registerObjectCreators();
// registerObjectCreators, registerItems, then the kinds of entity a saved
// world brings back.
void registerWorldObjects();

}  // namespace grelk
