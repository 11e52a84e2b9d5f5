#pragma once
// The three looks of a placement preview: translucent grey (an object being
// carried), green (a sapling over ground it can be planted in) and red
// (anywhere else). The World's materials when Graphics made them, else
// materials of the same kinds, so a preview made without Graphics still
// names its look.
#include <cstdint>
#include <memory>

namespace framework {
class Material;
namespace component {
class NodeComponent;
}
}  // namespace framework

namespace grelk::previewlooks {

constexpr std::uint32_t kGhostKind = 115;
constexpr std::uint32_t kNotPlaceableKind = 119;
constexpr std::uint32_t kPlaceableKind = 120;
// A preview is painted on every layer a model may use.
constexpr int kPaintedLayers = 4;

std::shared_ptr<framework::Material> ghost();
std::shared_ptr<framework::Material> placeable();
std::shared_ptr<framework::Material> notPlaceable();

// The material on layers 0 to 3, in that order; nothing without a node.
void paint(const std::shared_ptr<framework::component::NodeComponent>& node,
           const std::shared_ptr<framework::Material>& material);

}  // namespace grelk::previewlooks
