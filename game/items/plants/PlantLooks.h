#pragma once
// The rotten look of food, from the World's asset handles.
#include <memory>

namespace framework {
class Material;
}

namespace grelk {

// The material a rotten food shows ("media/metal.jpg"); empty without
// Graphics.
std::shared_ptr<framework::Material> rottenFoodMaterial();

}  // namespace grelk
