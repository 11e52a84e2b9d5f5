/*
 * Makes scene nodes in two layers. NodeFactory_impl builds a node through the scene factory and
 * sends its engine-side settings to the render thread; the free functions at the end fetch the
 * installed NodeFactory_impl, call it and then have the node added to the scene. The plain and
 * callback forms queue that last step and return at once, while the waiting forms block for a
 * bounded time. The order of the render thread's queue matters: work queued while a node is made
 * runs before its attach. One installed factory, kept under a lock, serves all callers, and
 * without it the creating functions log an error and return null.
 */
#include "game/graphics/NodeFactory.h"

#include <mutex>

#include "framework/Entity.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/platform/Logging.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/NodeComponent.h"
#include "framework/messages/families/ComponentFamilies.h"
#include "framework/rendering/IrrNode.h"
#include "framework/rendering/IrrlichtFactory.h"
#include "framework/rendering/Model.h"
#include "framework/rendering/RenderThreadCall.h"
#include "game/graphics/DepthPrepass.h"
#include "game/graphics/MeshBufferSource.h"

namespace grelk {

using framework::irrlicht::IrrlichtFactory;
using framework::irrlicht::IrrNode;
using framework::irrlicht::asIrrNode;
using framework::irrlicht::runOnRenderThread;

namespace {

// Guards the two pointers below, which are set and cleared together.
std::mutex g_InstallLock;
// Empty until a scene factory is installed and again once it is uninstalled. Callers copy the
// pointer, so a factory in use outlives its removal from here.
std::shared_ptr<NodeFactory_impl> g_Installed;
std::shared_ptr<framework::Worker> g_RenderWorker;

// Changes to the engine node that must come after the queued material work.
void onRenderThread(const NodePtr& node, std::function<void(irr::scene::ISceneNode*)> work) {
  // A node that is no IrrNode, or that has no utils to reach the render worker through, is left as
  // it is and the work is dropped without a message.
  const std::shared_ptr<IrrNode> irrNode = asIrrNode(node);
  if (!irrNode || !irrNode->getUtils()) return;
  // The job holds the node by shared pointer, so the node lives at least until the work has run,
  // even if the caller lets go of it at once.
  runOnRenderThread(irrNode->getUtils()->getFactory()->getRenderWorker(), [irrNode, work] {
    // The engine node is looked up when the job runs, not when it is queued, because it may be
    // made or removed in between. Without one the work is skipped.
    if (irr::scene::ISceneNode* engine = irrNode->getSceneNode()) work(engine);
  });
}

// Hands the caller a reference of its own, so another thread may uninstall the factory while a
// node is being made. The function name is used only for the log.
std::shared_ptr<NodeFactory_impl> installed(const char* function) {
  std::shared_ptr<NodeFactory_impl> factory = getNodeFactory();
  if (!factory) GRELK_ERROR(function << ": no node factory installed; no node made");
  return factory;
}

// Queues the attach and then the callback on the render thread, always
// queued, so a model's request (queued before) is done first.
NodePtr attachLater(const std::shared_ptr<NodeFactory_impl>& factory, const NodePtr& node,
                    const NodeCallback& callback) {
  // With nothing to attach, the callback is not called either; the caller learns of it from the
  // null node.
  if (!factory || !node) return node;
  std::shared_ptr<IrrlichtFactory> scene = factory->getFactory();
  // The job owns the scene factory as well as the node, so both still exist when it runs. The
  // callback comes after addToScene and runs on the render thread, so a slow one holds up
  // rendering.
  scene->postToRenderThread([scene, node, callback] {
    scene->addToScene(node);
    callback(node);
  });
  return node;
}

// How long a caller waits for its node to be attached. The wait is bounded
// so that a worker the render thread itself waits on (the processing worker
// during a frame) is never held for good: after it the node is returned all
// the same and is attached when the render thread comes to it.
constexpr framework::Worker::Patience kAttachPatience{2000};

NodePtr attachAndWait(const std::shared_ptr<NodeFactory_impl>& factory, const NodePtr& node) {
  if (!factory || !node) return node;
  std::shared_ptr<IrrlichtFactory> scene = factory->getFactory();
  const std::shared_ptr<framework::Worker> render = scene->getRenderWorker();
  // Without a render worker nobody could do the attach, so the node goes back unattached instead
  // of the caller waiting.
  if (!render) return node;
  // The call owns the scene and the node, so it may still run after a time-out.
  render->runAndWait("attaching a scene node", kAttachPatience, [scene, node] { scene->addToScene(node); });
  return node;
}

}  // namespace

// The scene factory must not be null, since the methods use it directly; installNodeFactory keeps
// this rule by making no NodeFactory_impl without one.
NodeFactory_impl::NodeFactory_impl(const std::shared_ptr<IrrlichtFactory>& factory) : m_Factory(factory) {}

std::shared_ptr<framework::Worker> NodeFactory_impl::getRenderWorker() const { return m_Factory->getRenderWorker(); }

NodePtr NodeFactory_impl::createSphereNode(const Vector& position, int segments, double radius,
                                           const std::shared_ptr<framework::component::Component>& parent) {
  NodePtr node = m_Factory->createSphereNode(radius, segments);
  if (parent) node->setParent(parent);
  // Scaling a node also scales its normals, which would make the sphere too bright or too dark;
  // this flag has the engine bring them back to unit length before lighting.
  onRenderThread(node, [](irr::scene::ISceneNode* n) { n->setMaterialFlag(irr::video::EMF_NORMALIZE_NORMALS, true); });
  node->setPosition(position);
  return node;
}

NodePtr NodeFactory_impl::createCubeNode(const Vector& position, const Vector& scale, double size) {
  NodePtr node = m_Factory->createCubeNode(size, scale);
  node->setPosition(position);
  return node;
}

NodePtr NodeFactory_impl::createCameraNode() { return m_Factory->createCameraNode(); }

NodePtr NodeFactory_impl::createMeshNode(const Vector& position, const MeshBufferSource& builder) {
  // A new mesh starts with one reference, which belongs to this function until createMeshNode of
  // the scene factory takes it over. Dropping it here as well would free it too early.
  auto* mesh = new irr::scene::SMesh();
  builder.addMeshBuffersTo(*mesh);
  // SMesh does not update its own box when buffers are added. With a stale box the engine could
  // cull the node while it is in view.
  mesh->recalculateBoundingBox();
  // The factory takes over this reference; the scene node keeps its own.
  NodePtr node = m_Factory->createMeshNode(mesh);
  node->setPosition(position);
  std::map<int, std::shared_ptr<framework::Material>> materials;
  builder.getMaterials(materials);
  int layer = 0;
  // Layers are counted from 0 in the order of the map's keys, whatever the keys are: materials
  // under 2, 5 and 9 become layers 0, 1 and 2. The buffers must therefore follow the same order.
  for (const auto& entry : materials) node->setMaterial(entry.second, layer++);
  // Sent after the materials, because a material applied later could switch lighting back on. Each
  // mesh node made here gets the same ID, so the ID tells the kind of node but not which one it
  // is.
  onRenderThread(node, [](irr::scene::ISceneNode* n) {
    n->setID(kTerrainNodeId);
    n->setMaterialFlag(irr::video::EMF_LIGHTING, false);
  });
  return node;
}

NodePtr NodeFactory_impl::createLightNode(const Vector& position, const double colour[4]) {
  // The size in the parameter is not checked by the language, as an array parameter is only a
  // pointer: the caller must pass at least four values.
  const float c[4] = {static_cast<float>(colour[0]), static_cast<float>(colour[1]), static_cast<float>(colour[2]),
                      static_cast<float>(colour[3])};
  return m_Factory->createLightNode(position, c);
}

// Returns an empty node at once and leaves the mesh to buildModelNode on the render thread. The
// order counts: the node is marked not ready before the owner gets it, and it joins the owner
// before the job is queued, because the job builds nothing for a node without an owner.
NodePtr NodeFactory_impl::createModelNode(const Vector& position, const Vector& scale,
                                          const std::shared_ptr<framework::Model>& model,
                                          const std::shared_ptr<framework::Entity>& owner) {
  NodePtr node = m_Factory->createEmptyNode();
  node->setReady(false);
  if (owner) owner->addComponent(node);
  std::shared_ptr<IrrNode> irrNode = asIrrNode(node);
  // Keeps this factory alive until the job has run. It needs the object to be held by a
  // shared_ptr, as installNodeFactory does; shared_from_this fails otherwise.
  std::shared_ptr<NodeFactory_impl> self = shared_from_this();
  m_Factory->postToRenderThread([self, position, scale, model, irrNode] {
    self->buildModelNode(position, scale, model, irrNode);
  });
  return node;
}

// The second half of createModelNode, run on the render thread. It loads the mesh, applies the
// materials and only then reports the node and its entity ready.
void NodeFactory_impl::buildModelNode(const Vector& position, const Vector& scale,
                                      const std::shared_ptr<framework::Model>& model,
                                      const std::shared_ptr<IrrNode>& node) {
  if (!node) return;
  if (!node->getOwner()) {
    // The entity is gone (or the node never joined one): say so and build
    // nothing.
    if (std::shared_ptr<framework::Processing> processing = m_Factory->getProcessing()) {
      processing->send(framework::messages::RemoveSceneNodeMessage(node));
    }
    return;
  }
  // Without a model no engine node is made, yet the node and its owner still become ready below,
  // so nobody waits for a mesh that will not come.
  if (model) {
    node->setSceneNode(m_Factory->createAnimatedMeshNode(position, scale, model->getMeshFileName()));
    for (int slot = 0; slot < 4; ++slot) {
      // An empty slot is skipped and the others keep their numbers: materials in slots 0 and 2 go
      // to 0 and 2, not to 0 and 1 as they would in createMeshNode. This already is the render
      // thread, so they are applied directly instead of being queued.
      if (const auto& material = model->getMaterial(slot)) node->applyMaterialNow(material, slot);
    }
  }
  // The owner is asked for again because the check above kept no reference and the entity may have
  // gone while the mesh was loading. The node is marked first, so that whoever sees the entity
  // ready finds its node ready too.
  if (std::shared_ptr<framework::Entity> owner = node->getOwner()) {
    node->setReady(true);
    owner->setReady(true);
  }
}

NodePtr NodeFactory_impl::createParticleNode(const Vector& position, const Vector& direction, const Vector& extent,
                                             double sizeFactor, unsigned minPerSecond, unsigned maxPerSecond,
                                             unsigned minLifeTime, unsigned maxLifeTime, const std::string& texture) {
  NodePtr node = m_Factory->createParticleNode(position, direction, extent, static_cast<float>(sizeFactor),
                                               minPerSecond, maxPerSecond, minLifeTime, maxLifeTime, texture);
  node->setPosition(position);
  // Particles are unlit and blended by their vertex alpha. They do not write depth, or a nearly
  // clear particle would hide those drawn later behind it.
  onRenderThread(node, [](irr::scene::ISceneNode* n) {
    n->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    n->setMaterialFlag(irr::video::EMF_ZWRITE_ENABLE, false);
    n->setMaterialType(irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
  });
  // The node keeps this hook, so a shared pointer in it would make the node own itself and never
  // be freed.
  std::weak_ptr<framework::component::NodeComponent> weak = node;
  node->addLateStartHook([weak] {
    if (NodePtr alive = weak.lock()) alive->addShadow();
  });
  return node;
}

NodePtr NodeFactory_impl::createTextNode(const Vector& position, const std::wstring& text) {
  return m_Factory->createTextNode(position, text);
}

NodePtr NodeFactory_impl::createBillboardNode(const Vector& position, double width, double height) {
  return m_Factory->createBillboardNode(position, width, height);
}

// ---------------------------------------------------------------- installation

void installNodeFactory(const std::shared_ptr<IrrlichtFactory>& factory) {
  // An empty scene factory uninstalls: the functions then make nothing.
  auto created = factory ? std::make_shared<NodeFactory_impl>(factory) : nullptr;
  std::lock_guard<std::mutex> lock(g_InstallLock);
  g_Installed = created;
  g_RenderWorker = factory ? factory->getRenderWorker() : nullptr;
}

// Acts only if the given scene factory is the installed one, so a late shutdown cannot remove its
// successor: after installing A and then B, uninstalling A changes nothing.
void uninstallNodeFactory(const std::shared_ptr<IrrlichtFactory>& factory) {
  std::shared_ptr<NodeFactory_impl> released;
  {
    std::lock_guard<std::mutex> lock(g_InstallLock);
    if (!factory || !g_Installed || g_Installed->getFactory() != factory) return;
    // Moving from a shared_ptr leaves it empty, so from here on getNodeFactory returns null.
    released = std::move(g_Installed);
    g_RenderWorker.reset();
  }
  // Released outside the lock: its last reference may take the scene
  // factory with it.
}

std::shared_ptr<NodeFactory_impl> getNodeFactory() {
  std::lock_guard<std::mutex> lock(g_InstallLock);
  return g_Installed;
}

// ---------------------------------------------------------------- functions

NodePtr createModelNode(const Vector& position, const Vector& scale, const std::shared_ptr<framework::Model>& model) {
  // No owner is passed on, so the caller must add the node to an entity before the render thread
  // reaches the build job. Otherwise buildModelNode makes no mesh and asks for the node's removal.
  return createModelNodeWithCallback(NodeCallback(), position, scale, model);
}

NodePtr createModelNodeFor(const std::shared_ptr<framework::Entity>& owner, const Vector& position,
                           const Vector& scale, const std::shared_ptr<framework::Model>& model) {
  auto f = installed("createModelNode");
  // The argument is evaluated first, so the build job is queued before attachLater queues the
  // attach, and the mesh is in place when the node enters the scene.
  return f ? attachLater(f, f->createModelNode(position, scale, model, owner), NodeCallback()) : nullptr;
}

NodePtr createModelNodeWithCallback(const NodeCallback& callback, const Vector& position, const Vector& scale,
                                    const std::shared_ptr<framework::Model>& model) {
  auto f = installed("createModelNode");
  return f ? attachLater(f, f->createModelNode(position, scale, model), callback) : nullptr;
}

NodePtr createSphereNode(const Vector& position, int segments,
                         const std::shared_ptr<framework::component::Component>& parent, double radius) {
  return createSphereNodeWithCallback(NodeCallback(), position, segments, parent, radius);
}

NodePtr createSphereNodeWithCallback(const NodeCallback& callback, const Vector& position, int segments,
                                     const std::shared_ptr<framework::component::Component>& parent, double radius) {
  auto f = installed("createSphereNode");
  // Radius and parent change places between this function and the NodeFactory_impl method.
  return f ? attachLater(f, f->createSphereNode(position, segments, radius, parent), callback) : nullptr;
}

NodePtr createSphereNodeAndWait(const Vector& position, int segments,
                                const std::shared_ptr<framework::component::Component>& parent, double radius) {
  auto f = installed("createSphereNodeAndWait");
  // A returned node is not proof of an attach: after a time-out it comes back the same way and is
  // attached later.
  return f ? attachAndWait(f, f->createSphereNode(position, segments, radius, parent)) : nullptr;
}

NodePtr createCubeNode(const Vector& position, const Vector& scale, double size) {
  return createCubeNodeWithCallback(NodeCallback(), position, scale, size);
}

NodePtr createCubeNodeWithCallback(const NodeCallback& callback, const Vector& position, const Vector& scale,
                                   double size) {
  auto f = installed("createCubeNode");
  return f ? attachLater(f, f->createCubeNode(position, scale, size), callback) : nullptr;
}

NodePtr createMeshNode(const Vector& position, const MeshBufferSource& builder) {
  return createMeshNodeWithCallback(NodeCallback(), position, builder);
}

NodePtr createMeshNodeWithCallback(const NodeCallback& callback, const Vector& position, const MeshBufferSource& builder) {
  auto f = installed("createMeshNode");
  // The builder is read during this call and not kept by any job here, so the caller may destroy
  // it once the function returns.
  return f ? attachLater(f, f->createMeshNode(position, builder), callback) : nullptr;
}

NodePtr createMeshNodeAndWait(const Vector& position, const MeshBufferSource& builder) {
  auto f = installed("createMeshNodeAndWait");
  return f ? attachAndWait(f, f->createMeshNode(position, builder)) : nullptr;
}

NodePtr createCameraNode() { return createCameraNodeWithCallback(NodeCallback()); }

NodePtr createCameraNodeWithCallback(const NodeCallback& callback) {
  auto f = installed("createCameraNode");
  return f ? attachLater(f, f->createCameraNode(), callback) : nullptr;
}

NodePtr createLightNodeWithCallback(const NodeCallback& callback, const Vector& position, const double colour[4]) {
  auto f = installed("createLightNode");
  return f ? attachLater(f, f->createLightNode(position, colour), callback) : nullptr;
}

NodePtr createParticleNodeWithCallback(const NodeCallback& callback, const Vector& position, const Vector& direction,
                                       const Vector& extent, double sizeFactor, unsigned minPerSecond,
                                       unsigned maxPerSecond, unsigned minLifeTime, unsigned maxLifeTime,
                                       const std::string& texture) {
  auto f = installed("createParticleNode");
  return f ? attachLater(f,
                         f->createParticleNode(position, direction, extent, sizeFactor, minPerSecond, maxPerSecond,
                                               minLifeTime, maxLifeTime, texture),
                         callback)
           : nullptr;
}

NodePtr createParticleNodeAndWait(const Vector& position, const Vector& direction, const Vector& extent,
                                  double sizeFactor, unsigned minPerSecond, unsigned maxPerSecond,
                                  unsigned minLifeTime, unsigned maxLifeTime, const std::string& texture) {
  auto f = installed("createParticleNodeAndWait");
  return f ? attachAndWait(f, f->createParticleNode(position, direction, extent, sizeFactor, minPerSecond,
                                                    maxPerSecond, minLifeTime, maxLifeTime, texture))
           : nullptr;
}

NodePtr createTextNode(const Vector& position, const std::wstring& text) {
  return createTextNodeWithCallback(NodeCallback(), position, text);
}

NodePtr createTextNodeWithCallback(const NodeCallback& callback, const Vector& position, const std::wstring& text) {
  auto f = installed("createTextNode");
  return f ? attachLater(f, f->createTextNode(position, text), callback) : nullptr;
}

NodePtr createBillboardNodeWithCallback(const NodeCallback& callback, const Vector& position, double width,
                                        double height) {
  auto f = installed("createBillboardNode");
  return f ? attachLater(f, f->createBillboardNode(position, width, height), callback) : nullptr;
}

// Shows one square cell of a texture by changing the texture matrix, not the mesh. The arguments
// are fractions of the whole texture, with u and v at the cell's corner: for u 0.25, v 0.5 and a
// cell size of 0.25, coordinates from 0 to 1 become 0.25 to 0.5 across and 0.5 to 0.75 down.
void showSpriteSheetCell(const NodePtr& node, float u, float v, float cellSize) {
  onRenderThread(node, [u, v, cellSize](irr::scene::ISceneNode* engine) {
    // The engine's base node answers getMaterial with a default material shared by other nodes, so
    // one without materials of its own must not be changed.
    if (engine->getMaterialCount() == 0) return;
    irr::core::matrix4 transform;
    transform.buildTextureTransform(0.0f, irr::core::vector2df(0.0f, 0.0f), irr::core::vector2df(u, v),
                                    irr::core::vector2df(cellSize, cellSize));
    // Replaces the matrix of the first texture layer, so repeated calls do not add up.
    engine->getMaterial(0).setTextureMatrix(0, transform);
  });
}

}  // namespace grelk
