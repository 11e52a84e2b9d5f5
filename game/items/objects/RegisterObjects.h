#pragma once
// The item creators of the objects built here (bridge posts, portals); the
// program entry (game/app/GameContent.h) puts them in before the item
// registry is built.
namespace grelk {

void registerObjectCreators();

}  // namespace grelk
