#pragma once
// Puts the creators of the foods (banana, fruit, sugar, banana split, fuel,
// rotten banana), of the two saplings, the stone, the stone mine and the oil
// refinery into the item creator table. The
// program entry calls it before the registry is built.
namespace grelk {

void registerPlantCreators();

}  // namespace grelk
