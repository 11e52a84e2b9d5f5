#pragma once
// Puts the hand tools' creators into the item creator table (item types 16,
// 17, 18, 19 and 24) and the spawn-by-scene-type table (16, 17 and 104 to
// 107) when the program is put together; unregister takes them out again.
namespace grelk {

void registerToolCreators();
void unregisterToolCreators();

}  // namespace grelk
