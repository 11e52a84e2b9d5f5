#pragma once
// The two looks of a shot corn: the fireball and the blue one. Graphics'
// materials once its handles are in, else plain records of the same names.
#include <memory>

namespace framework {
class Material;
}

namespace grelk {

std::shared_ptr<framework::Material> cornMaterial(bool blue);

}  // namespace grelk
