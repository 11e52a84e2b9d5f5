#pragma once
// The models and materials the grelks draw with: the World's model table and
// materials once its Graphics has handed them in (the item asset handles),
// else a model of the mesh file and a material of the same kind, so that a
// grelk made without Graphics (a tool, a test) still names what it shows.
#include <memory>

namespace framework {
class Material;
class Model;
}  // namespace framework

namespace grelk::grelklooks {

std::shared_ptr<framework::Model> rotorGrelkModel();       // "models/grelk3.obj"
std::shared_ptr<framework::Model> rotorGrelkHouseModel();  // "models/sphere_factory_3fot_2.obj"
std::shared_ptr<framework::Model> mineGrelkModel();        // "models/mine.obj", kind 112 on layers 0 and 1
std::shared_ptr<framework::Model> mainGrelkModel();        // "models/mainGrelk.obj"

// The mine's own look (the generated material of kind 112) and its warning
// red (the solid red of kind 113).
std::shared_ptr<framework::Material> mineOwnMaterial();
std::shared_ptr<framework::Material> mineRedMaterial();

}  // namespace grelk::grelklooks
