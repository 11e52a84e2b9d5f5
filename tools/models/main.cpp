// Builds every model of "models/": OBJ files with their MTL libraries and
// the three animated B3D files. Run by the build: tarvok_make_models RUN_FOLDER

#include <iostream>
#include <stdexcept>

#include "game/assets/AssetNames.h"
#include "tools/common/Files.h"
#include "tools/models/Models.h"

int main(int argc, char** argv) {
  if (!tools::parseArguments(argc, argv)) return 2;
  try {
    const auto statics = tools::models::staticModels();
    const auto animated = tools::models::animatedModels();
    size_t written = 0;
    for (const std::string& name : grelk::assets::meshFiles()) {
      if (auto it = statics.find(name); it != statics.end()) {
        tools::mesh::writeObj(it->second.build(), name);
      } else if (auto at = animated.find(name); at != animated.end()) {
        const auto [mesh, anim] = at->second.build();
        tools::mesh::writeB3d(mesh, anim, name);
      } else {
        throw std::runtime_error("no builder for \"" + name + "\"");
      }
      ++written;
    }
    std::cout << "models: " << written << " meshes written\n";
  } catch (const std::exception& e) {
    std::cerr << "model generator failed: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
