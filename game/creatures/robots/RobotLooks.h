#pragma once
// How a walking robot looks: its model, and the two material layers that
// show its state (layer 0 the board card in its slot, layer 3 its lamp).
// Graphics' handles once the World has handed them in, else plain records
// of the same textures and kinds, so that a robot made without Graphics
// (in a test) still names its look.
#include <cstdint>
#include <memory>

namespace framework {
class Material;
class Model;
}  // namespace framework

namespace grelk::robotlooks {

struct StateLook {
  std::shared_ptr<framework::Material> slot;  // layer 0
  std::shared_ptr<framework::Material> lamp;  // layer 3
};

constexpr int kSlotLayer = 0;
constexpr int kLampLayer = 3;

// "models/robot2.obj" with its four layers.
std::shared_ptr<framework::Model> robotModel();
// The look of a state; empty materials for a number that is no state.
StateLook lookOf(std::int32_t state);

}  // namespace grelk::robotlooks
