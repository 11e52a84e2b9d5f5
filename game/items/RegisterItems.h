#pragma once
// The items' start-up step, run once by the program entry on the main thread
// before any world exists: puts the creators of the item classes built so far
// into the creator table and fills the item registry.
namespace grelk {

void registerItems();

}  // namespace grelk
