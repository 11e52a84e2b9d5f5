#pragma once
// Puts the bomb-gather station's creator into the item creator table (item
// type 20) in place of the stand-in, when the program is put together and
// before the item registry is used; unregister brings the stand-in back.
namespace grelk {

void registerStationCreators();
void unregisterStationCreators();

}  // namespace grelk
