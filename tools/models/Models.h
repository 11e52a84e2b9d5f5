#pragma once
// The game's models: one builder per mesh file. Each builder lays out its
// parts in the order of the material layers the model table gives the model,
// so part i is dressed by layer i.

#include <functional>
#include <map>
#include <string>

#include "tools/models/Mesh.h"
#include "tools/models/Writers.h"

namespace tools::models {

struct StaticModel {
  std::function<mesh::Mesh()> build;
};
struct AnimatedModel {
  std::function<std::pair<mesh::Mesh, mesh::Animation>()> build;
};

std::map<std::string, StaticModel> staticModels();      // keyed by "models/....obj"
std::map<std::string, AnimatedModel> animatedModels();  // keyed by "models/....b3d"

}  // namespace tools::models
