#pragma once
// How every entity gets its scene node. Each function returns the node at
// once; the node joins the scene graph on the render thread, and the caller
// picks how it learns of that: not at all (plain), through a callback
// (WithCallback: the callback gets the node after it was attached), or by
// waiting (AndWait: returns once attached, or after a bounded wait when the
// render thread is busy or itself waits on the caller; the node is then
// attached later all the same). Engine nodes are made on the
// render thread; a model's mesh is loaded there later, and its node stays
// "not ready" (so the Processing does not start the entity) until then.
//
// Nothing works before installNodeFactory (called by the Graphics set-up):
// the functions then log an error and return an empty pointer.
#include <memory>
#include <string>

#include "framework/Callback.h"
#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
class Model;
class Worker;
namespace component {
class NodeComponent;
class Component;
}  // namespace component
namespace irrlicht {
class IrrlichtFactory;
class IrrNode;
}  // namespace irrlicht
}  // namespace framework

namespace grelk {

class MeshBufferSource;

using NodePtr = std::shared_ptr<framework::component::NodeComponent>;
using NodeCallback = framework::Callback<void (*)(const NodePtr&)>;
using Vector = framework::GrelkVector<4, double, 0>;

// Held by shared pointer (queued model requests keep it alive).
class NodeFactory_impl : public std::enable_shared_from_this<NodeFactory_impl> {
 public:
  explicit NodeFactory_impl(const std::shared_ptr<framework::irrlicht::IrrlichtFactory>& factory);
  virtual ~NodeFactory_impl() = default;

  NodePtr createSphereNode(const Vector& position, int segments, double radius,
                           const std::shared_ptr<framework::component::Component>& parent);
  NodePtr createCubeNode(const Vector& position, const Vector& scale, double size);
  NodePtr createCameraNode();
  NodePtr createMeshNode(const Vector& position, const MeshBufferSource& builder);
  NodePtr createLightNode(const Vector& position, const double colour[4]);
  // With an owner the node joins it before its render-thread half is
  // queued, so the build always finds its entity.
  NodePtr createModelNode(const Vector& position, const Vector& scale, const std::shared_ptr<framework::Model>& model,
                          const std::shared_ptr<framework::Entity>& owner = nullptr);
  NodePtr createParticleNode(const Vector& position, const Vector& direction, const Vector& extent, double sizeFactor,
                             unsigned minPerSecond, unsigned maxPerSecond, unsigned minLifeTime,
                             unsigned maxLifeTime, const std::string& texture);
  NodePtr createTextNode(const Vector& position, const std::wstring& text);
  NodePtr createBillboardNode(const Vector& position, double width, double height);
  std::shared_ptr<framework::Worker> getRenderWorker() const;
  const std::shared_ptr<framework::irrlicht::IrrlichtFactory>& getFactory() const { return m_Factory; }

  // The render-thread half of a model node.
  void buildModelNode(const Vector& position, const Vector& scale, const std::shared_ptr<framework::Model>& model,
                      const std::shared_ptr<framework::irrlicht::IrrNode>& node);

 private:
  std::shared_ptr<framework::irrlicht::IrrlichtFactory> m_Factory;
};

// Installs the process-wide node factory over the scene factory (replacing
// any earlier one) and keeps its render worker.
void installNodeFactory(const std::shared_ptr<framework::irrlicht::IrrlichtFactory>& factory);
// Uninstalls the node factory when it is the one over this scene factory (a
// later Graphics may have installed its own meanwhile), so that nothing keeps
// an ended World's Processing and engine pointers until the program ends.
void uninstallNodeFactory(const std::shared_ptr<framework::irrlicht::IrrlichtFactory>& factory);
// The installed factory, empty before installation (for tests and Graphics).
std::shared_ptr<NodeFactory_impl> getNodeFactory();

NodePtr createModelNode(const Vector& position, const Vector& scale, const std::shared_ptr<framework::Model>& model);
// A model node for an entity: added to the entity at once, before the
// render thread builds it. A node added only after creation can lose that
// race (the build then finds no owner, reports the node removed and never
// makes it ready, so its entity never joins the world).
NodePtr createModelNodeFor(const std::shared_ptr<framework::Entity>& owner, const Vector& position,
                           const Vector& scale, const std::shared_ptr<framework::Model>& model);
NodePtr createModelNodeWithCallback(const NodeCallback& callback, const Vector& position, const Vector& scale,
                                    const std::shared_ptr<framework::Model>& model);

NodePtr createSphereNode(const Vector& position, int segments,
                         const std::shared_ptr<framework::component::Component>& parent, double radius);
NodePtr createSphereNodeWithCallback(const NodeCallback& callback, const Vector& position, int segments,
                                     const std::shared_ptr<framework::component::Component>& parent, double radius);
NodePtr createSphereNodeAndWait(const Vector& position, int segments,
                                const std::shared_ptr<framework::component::Component>& parent, double radius);

NodePtr createCubeNode(const Vector& position, const Vector& scale, double size);
NodePtr createCubeNodeWithCallback(const NodeCallback& callback, const Vector& position, const Vector& scale,
                                   double size);

NodePtr createMeshNode(const Vector& position, const MeshBufferSource& builder);
NodePtr createMeshNodeWithCallback(const NodeCallback& callback, const Vector& position, const MeshBufferSource& builder);
NodePtr createMeshNodeAndWait(const Vector& position, const MeshBufferSource& builder);

NodePtr createCameraNode();
NodePtr createCameraNodeWithCallback(const NodeCallback& callback);

NodePtr createLightNodeWithCallback(const NodeCallback& callback, const Vector& position, const double colour[4]);

NodePtr createParticleNodeWithCallback(const NodeCallback& callback, const Vector& position, const Vector& direction,
                                       const Vector& extent, double sizeFactor, unsigned minPerSecond,
                                       unsigned maxPerSecond, unsigned minLifeTime, unsigned maxLifeTime,
                                       const std::string& texture);
NodePtr createParticleNodeAndWait(const Vector& position, const Vector& direction, const Vector& extent,
                                  double sizeFactor, unsigned minPerSecond, unsigned maxPerSecond,
                                  unsigned minLifeTime, unsigned maxLifeTime, const std::string& texture);

NodePtr createTextNode(const Vector& position, const std::wstring& text);
NodePtr createTextNodeWithCallback(const NodeCallback& callback, const Vector& position, const std::wstring& text);

NodePtr createBillboardNodeWithCallback(const NodeCallback& callback, const Vector& position, double width,
                                        double height);
// Shows one cell of a sprite sheet on the node: the texture matrix of layer 0
// of its first material moves to (u, v) and scales to one cell. Queued after
// the node's own render-thread work; nothing when the node was never built.
void showSpriteSheetCell(const NodePtr& node, float u, float v, float cellSize);

}  // namespace grelk
