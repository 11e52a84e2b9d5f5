#pragma once
// The engine side of chunk meshing: scene nodes from mesh builders and the
// static collision body from a triangle mesh. The rendering and physics
// layers provide it (through the node factory and the body factory); the
// mesher and its tests see only this.
#include <memory>

#include "framework/math/GrelkVector.h"

namespace framework::component {
class Component;
class NodeComponent;
}  // namespace framework::component
class btTriangleMesh;

namespace grelk {

struct GameAssetHandles;
class Meshbuilder;

class ChunkSceneFactory {
 public:
  virtual ~ChunkSceneFactory() = default;

  // A mesh node at the chunk corner with one engine buffer per material of
  // the builder. rebuilding: the form with a completion callback
  // (createMeshNodeWithCallback with an empty callback) that the edit
  // passes use; otherwise createMeshNode.
  virtual std::shared_ptr<framework::component::NodeComponent> createMeshNode(const framework::Vector4d& corner,
                                                                              const Meshbuilder& builder,
                                                                              bool rebuilding) = 0;

  // The collision component of a static triangle-mesh body placed at the
  // corner (the second vector is zero for chunks); takes the mesh over. The
  // chunk only adds it as a component and hears when it has started, so the
  // component base is all it needs to know of the body.
  virtual std::shared_ptr<framework::component::Component> createTriangleMeshShape(
      const framework::Vector4d& corner, const framework::Vector4d& vector, std::unique_ptr<btTriangleMesh> mesh) = 0;

  // The terrain materials the mesher puts into the builders (none: the
  // builders carry empty materials, as without graphics).
  virtual std::shared_ptr<const GameAssetHandles> getAssetHandles() const { return nullptr; }
};

}  // namespace grelk
