#pragma once
// The pieces the simple item entities are assembled from in their init and
// start hooks: a model node, a box body, the pickable marker and friction.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "framework/math/GrelkVector.h"
#include "game/scene/GameAssetHandles.h"
#include "game/scene/NodeFactory.h"

namespace framework {
class Entity;
class Material;
class Model;
}  // namespace framework

namespace grelk::itemparts {

// The handle of the model table (with its materials) when Graphics has made
// it, else a plain model of the mesh file, so that an item made before
// Graphics (or without it, in a test) still names its mesh.
std::shared_ptr<framework::Model> modelOf(std::shared_ptr<framework::Model> ModelTable::*handle,
                                          const std::string& meshFile);
// The same for a material of the material tables: Graphics' handle when it
// has made it, else a plain material of the texture (none: a generated
// colour) and kind.
std::shared_ptr<framework::Material> materialOf(std::shared_ptr<framework::Material> GameMaterials::*handle,
                                                const std::string& texture, std::uint32_t kind);
// A model node joined to the entity before the render thread builds it;
// empty without a node factory.
NodePtr addNode(framework::Entity& entity, const framework::Vector4d& scale,
                const std::shared_ptr<framework::Model>& model);
// A box body of that full size and mass, collision group 1, mask 1.
void addBoxBody(framework::Entity& entity, const framework::Vector4d& size, double mass);
void addPickable(framework::Entity& entity);
// The mean of the x, y and z of a size: the size of an object's selection
// highlight.
double meanOfSize(const framework::Vector4d& size);
// Friction of the entity's body (message 99 on its own dispatcher).
void setFriction(framework::Entity& entity, double friction);

// The scene node an item makes in its init hook: read again in its start
// hook and from other threads, so kept behind a lock of its own.
class HeldNode {
 public:
  NodePtr get() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Node;
  }
  void set(NodePtr node) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Node = std::move(node);
  }

 private:
  mutable std::mutex m_Lock;
  NodePtr m_Node;
};

}  // namespace grelk::itemparts
