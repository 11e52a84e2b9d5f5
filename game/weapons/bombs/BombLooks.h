#pragma once
// The materials and models the bombs draw with: Graphics' handles once the
// World has handed them in, else plain records of the same names, so that a
// bomb made before Graphics (or in a test) still names its look.
#include <memory>

namespace framework {
class Material;
class Model;
}  // namespace framework

namespace grelk::bomblooks {

// Kind 300: the thrown bomb and the fire bomb.
std::shared_ptr<framework::Material> bombMaterial();
// Kind 209, "media/chocolate.png": the dirt bomb.
std::shared_ptr<framework::Material> dirtBombMaterial();
// Kind 112: an aged dirt bomb.
std::shared_ptr<framework::Material> agedMaterial();
// "models/sphere.obj" with the dirt bomb's or the bomb material.
std::shared_ptr<framework::Model> modelDirtBomb();
std::shared_ptr<framework::Model> modelFireBomb();

}  // namespace grelk::bomblooks
