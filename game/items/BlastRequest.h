#pragma once
// How an item that blows up (a fuel barrel, a blue corn) asks for its blast
// without knowing the explosions, which live in a module built on this one.
// The composition root plugs in the maker (an explosion at the source's
// place, standing still, with the blast flag). Until it does, nothing
// explodes, and the log says so once.
//
// Set while the program is put together (or by a test), read from the
// handlers' threads; the maker runs on the asker's thread.
#include <functional>

#include "game/items/ExplosionTypes.h"

namespace framework {
class Entity;
}

namespace grelk {

using BlastMaker = std::function<void(const framework::Entity& source, double radius, const ExplosionTypePtr& type)>;

// Returns the maker set before; an empty one leaves blasts unmade again.
BlastMaker setBlastMaker(BlastMaker maker);
// True when a maker was set and has been asked for the blast.
bool requestBlast(const framework::Entity& source, double radius, const ExplosionTypePtr& type);

}  // namespace grelk
