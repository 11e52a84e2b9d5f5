#pragma once
// The mesh each item type is shown with while it lies in the world, where
// the item's own class does not choose one: the stand-in entities use it.
#include <cstdint>
#include <string>
#include <vector>

namespace grelk {

// "models/..." of the type, empty for a type without an entity.
const std::string& itemMeshFile(std::int64_t type);
// Every mesh file the table names, for the check that all of them exist.
std::vector<std::string> allItemMeshFiles();

}  // namespace grelk
