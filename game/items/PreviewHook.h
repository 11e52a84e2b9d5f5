#pragma once
// The placement previews: a storehouse handed to the player to place is
// carried as a translucent ghost, and a sapling in the player's hands is
// coloured by whether it can be planted where he looks. Both components
// live in the player's module, which is built on this one, so the program
// entry plugs their maker in here. Until it does, objects are made without
// a preview (a storehouse preview is still placed by the place action).
#include <functional>
#include <memory>

namespace framework {
class Entity;
namespace component {
class Component;
class NodeComponent;
}  // namespace component
}  // namespace framework

namespace grelk {

enum class PreviewKind {
  Carried,  // the object is held before the player until placed or cancelled
  Planted,  // the sapling's colour says whether the view ray rests on terrain
};

// Carried by the planting preview, so that a sapling finds its own among its
// components.
class PlantingPreviewMark {
 public:
  virtual ~PlantingPreviewMark() = default;
};

using PreviewMaker = std::function<std::shared_ptr<framework::component::Component>(
    const std::shared_ptr<framework::Entity>& owner, const std::shared_ptr<framework::component::NodeComponent>& node,
    PreviewKind kind)>;

// Returns the maker set before; an empty one makes nothing again.
PreviewMaker setPreviewMaker(PreviewMaker maker);
// Adds a preview of the kind for the entity's node, when a maker is set.
void addPlacementPreview(framework::Entity& entity, const std::shared_ptr<framework::component::NodeComponent>& node,
                         PreviewKind kind);

}  // namespace grelk
