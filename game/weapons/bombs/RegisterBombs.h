#pragma once
// Puts the dirt bomb's and the fire bomb's creators into the item creator
// table (item types 4 and 30) in place of the stand-ins. Called once when
// the program is put together, before the item registry is used.
namespace grelk {

void registerBombCreators();

}  // namespace grelk
