#include "framework/rendering/IrrNode.h"

#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/families/ComponentFamilies.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/rendering/IrrlichtFactory.h"
#include "framework/rendering/Material.h"
#include "framework/rendering/MeshCollection.h"
#include "framework/rendering/RenderThreadCall.h"
#include "framework/rendering/SharedTextureLayers.h"

namespace framework::irrlicht {

using namespace irr;
using framework::messages::OrientationMessage;
using framework::messages::PositionMessage;
using framework::messages::ScaleMessage;

void AnimationCallback::OnAnimationEnd(scene::IAnimatedMeshSceneNode* node) { node->setFrameLoop(0, 0); }

IrrNode::IrrNode(scene::ISceneNode* node, const std::shared_ptr<IrrUtils>& utils)
    : m_SceneNode(node), m_Utils(utils) {}

IrrNode::~IrrNode() {
  scene::ISceneNode* node = m_SceneNode.exchange(nullptr);
  if (!node) return;
  // The engine's reference counts are not atomic: the reference goes on the
  // render thread. With no render thread left nothing else touches the
  // engine, so it goes here.
  const std::shared_ptr<framework::Worker> worker = renderWorker();
  if (worker && !worker->isStopped() && !worker->isCurrentThread()) {
    worker->post([node] { node->drop(); });
  } else {
    node->drop();
  }
}

void IrrNode::setSceneNode(scene::ISceneNode* node) {
  scene::ISceneNode* old = m_SceneNode.exchange(node);
  if (old && old != node) old->drop();
}

std::shared_ptr<IrrNode> IrrNode::self() { return std::static_pointer_cast<IrrNode>(getSelf()); }

std::shared_ptr<framework::Worker> IrrNode::renderWorker() const {
  const std::shared_ptr<IrrlichtFactory> factory = m_Utils ? m_Utils->getFactory() : nullptr;
  return factory ? factory->getRenderWorker() : nullptr;
}

void IrrNode::onRenderThread(std::function<void(IrrNode&)> work) {
  std::shared_ptr<IrrNode> keep = self();
  runOnRenderThread(renderWorker(), [keep, work] { work(*keep); });
}

// ---------------------------------------------------------------- life

void IrrNode::init() {
  std::shared_ptr<IrrNode> me = self();
  if (!getParent()) {
    connect<PositionMessage>([me](const PositionMessage& m) { me->handlePositionMessage(m); });
    connect<OrientationMessage>([me](const OrientationMessage& m) { me->handleRotationMessage(m); });
  }
  connect<messages::ApplyMaterialMessage>(
      [me](const messages::ApplyMaterialMessage& m) { me->setMaterial(m.getMaterial(), m.getIndex()); });
  connect<messages::RemoveNodeMessage>([me](const messages::RemoveNodeMessage&) {
    if (std::shared_ptr<Entity> owner = me->getOwner()) owner->removeComponent(me);
  });
  connect<messages::DeactivateNodeMessage>([me](const messages::DeactivateNodeMessage&) { me->deactivate(); });
  connect<messages::ActivateNodeMessage>([me](const messages::ActivateNodeMessage&) { me->activate(); });
  connect<messages::ShadowOnMessage>(
      [me](const messages::ShadowOnMessage&) { me->sendShadow(); });
  connect<messages::ShadowOffMessage>(
      [me](const messages::ShadowOffMessage&) { me->removeShadow(); });
  connect<ScaleMessage>([me](const ScaleMessage& m) { me->setScale(m.getScaledVector()); });
}

void IrrNode::stop() {
  if (!getOwner() || !getSceneNode() || !m_Utils) return;
  const std::shared_ptr<framework::Processing> processing = m_Utils->getProcessing();
  const auto node = std::static_pointer_cast<framework::component::NodeComponent>(getSelf());
  if (processing) processing->send(messages::RemoveGlowMessage(node));
  if (isShadowOn()) removeShadow();
  if (processing) processing->send(messages::RemoveSceneNodeMessage(node));
}

void IrrNode::onActivate() { setVisible(true); }
void IrrNode::onDeactivate() { setVisible(false); }

void IrrNode::removeSceneNode() {
  onRenderThread([](IrrNode& n) {
    scene::ISceneNode* node = n.getSceneNode();
    if (!node) return;
    node->removeAll();
    node->remove();
    n.setSceneNode(nullptr);
  });
}

// ---------------------------------------------------------------- engine node

void IrrNode::setVisible(bool visible) {
  onRenderThread([visible](IrrNode& n) {
    if (scene::ISceneNode* node = n.getSceneNode()) node->setVisible(visible);
  });
}

void IrrNode::setPosition(const Vector& position) {
  const core::vector3df at = toEngine(position);
  onRenderThread([at](IrrNode& n) {
    if (scene::ISceneNode* node = n.getSceneNode()) node->setPosition(at);
  });
}

void IrrNode::setScale(const Vector& scale) {
  const core::vector3df s = toEngine(scale);
  onRenderThread([s](IrrNode& n) {
    if (scene::ISceneNode* node = n.getSceneNode()) node->setScale(s);
  });
}

void IrrNode::setRotation(const Vector& rotation) {
  const core::vector3df r = toEngine(rotation);
  onRenderThread([r](IrrNode& n) {
    if (scene::ISceneNode* node = n.getSceneNode()) node->setRotation(r);
  });
}

void IrrNode::handlePositionMessage(const PositionMessage& message) { setPosition(message.getVector()); }

void IrrNode::handleRotationMessage(const OrientationMessage& message) { setRotation(message.getVector()); }

void IrrNode::setWireframe() {
  onRenderThread([](IrrNode& n) {
    if (scene::ISceneNode* node = n.getSceneNode()) node->setMaterialFlag(video::EMF_WIREFRAME, true);
  });
}

namespace {

void animate(IrrNode& n, int firstFrame, int lastFrame, int speed, bool loop) {
  scene::ISceneNode* node = n.getSceneNode();
  if (!node || node->getType() != scene::ESNT_ANIMATED_MESH) return;
  auto* animated = static_cast<scene::IAnimatedMeshSceneNode*>(node);
  animated->setFrameLoop(firstFrame, lastFrame);
  if (speed > 0) animated->setAnimationSpeed(100.0f);
  if (loop) {
    animated->setLoopMode(true);
  } else {
    auto* callback = new AnimationCallback();
    animated->setAnimationEndCallback(callback);
    callback->drop();  // the node keeps its own reference
  }
}

}  // namespace

void IrrNode::playAnimation(int firstFrame, int lastFrame, int speed) {
  onRenderThread([=](IrrNode& n) { animate(n, firstFrame, lastFrame, speed, false); });
}

void IrrNode::loopAnimation(int firstFrame, int lastFrame, int speed) {
  onRenderThread([=](IrrNode& n) { animate(n, firstFrame, lastFrame, speed, true); });
}

// ---------------------------------------------------------------- materials

void IrrNode::setMaterial(const std::shared_ptr<framework::Material>& material, int materialIndex) {
  if (!material) return;
  onRenderThread([material, materialIndex](IrrNode& n) { n.applyMaterialNow(material, materialIndex); });
}

void IrrNode::applyMaterialNow(const std::shared_ptr<framework::Material>& material, int materialIndex) {
  scene::ISceneNode* node = getSceneNode();
  if (!node || !m_Utils || !material) return;
  const std::shared_ptr<IrrlichtFactory> factory = m_Utils->getFactory();
  video::SMaterial engine;
  engine.setTexture(0, material->getName().empty() ? factory->getMaterialTexture(material->getKind())
                                                   : factory->getTexture(material->getName()));
  fillMaterialLayers(material, engine);

  const MaterialProperties& p = material->getProperties();
  switch (p.blendMode) {
    case 0: engine.MaterialType = video::EMT_SOLID; break;
    case 1: engine.MaterialType = video::EMT_TRANSPARENT_ADD_COLOR; break;
    case 2: engine.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL; break;
    case 3: engine.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF; break;
    case 4: engine.MaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA; break;
    default: break;
  }
  auto colour = [](const std::array<double, 4>& c) {
    return video::SColorf(static_cast<f32>(c[0]), static_cast<f32>(c[1]), static_cast<f32>(c[2]),
                          static_cast<f32>(c[3]))
        .toSColor();
  };
  engine.EmissiveColor = colour(p.emissiveColour);
  engine.DiffuseColor = colour(p.diffuseColour);
  engine.Lighting = p.lighting;
  engine.BackfaceCulling = p.backfaceCulling;
  engine.FrontfaceCulling = p.frontfaceCulling;
  engine.NormalizeNormals = p.normalizeNormals;
  engine.FogEnable = p.fog;
  engine.Shininess = static_cast<f32>(p.shininess);
  if (p.shaderOn && p.shaderMaterialType > 0) engine.MaterialType = static_cast<video::E_MATERIAL_TYPE>(p.shaderMaterialType);

  if (materialIndex >= 0 && static_cast<u32>(materialIndex) < node->getMaterialCount()) {
    node->getMaterial(static_cast<u32>(materialIndex)) = engine;
  }
}

void IrrNode::fillMaterialLayers(const std::shared_ptr<framework::Material>& material, video::SMaterial& engine) {
  const MaterialProperties& p = material->getProperties();
  if (!p.shaderOn) return;
  const std::shared_ptr<IrrlichtFactory> factory = m_Utils->getFactory();
  const auto& layers = p.layerTextureNames;
  if (!layers[0].empty()) engine.setTexture(0, factory->getTexture(layers[0]));
  if (!layers[1].empty()) {
    engine.setTexture(1, factory->getTexture(layers[1]));
  } else if (material->getName().empty()) {
    engine.setTexture(1, factory->getMaterialTexture(material->getKind()));
  }
  if (!layers[2].empty()) engine.setTexture(2, factory->getTexture(layers[2]));
  if (!layers[3].empty()) engine.setTexture(3, factory->getTexture(layers[3]));
  if (p.shaderKind == 6) {
    engine.setTexture(1, factory->getTexture("media/mouth1.png"));
    engine.setTexture(2, factory->getTexture("media/mouth2.png"));
    engine.setTexture(3, factory->getTexture("media/mouth3.png"));
  }
  applyShaderMaterial(material, engine);
}

void IrrNode::applyShaderMaterial(const std::shared_ptr<framework::Material>& material,
                                  const irr::video::SMaterial& engine) {
  MaterialProperties& p = material->getProperties();
  if (!p.shaderOn || !m_Utils) return;
  const std::shared_ptr<IrrlichtFactory> factory = m_Utils->getFactory();
  const std::uint32_t kind = material->getKind();
  std::int32_t type = 0;
  switch (p.shaderKind) {
    case 2:
      type = factory->getTerrainShaderMaterial(kind, "shader_terrain", p.topRange, p.bottomRange, 0.0f, 0.0f,
                                               sharedTextureLayers(engine));
      break;
    case 3: type = factory->getTransparentShaderMaterial(kind, "vertical_texture", false); break;
    case 4: type = factory->getShaderMaterial(kind, "rotating_texture"); break;
    case 5: type = factory->getShaderMaterial(kind, "rotor"); break;
    case 6: type = factory->getShaderMaterial(kind, "shifting_textures"); break;
    case 7: type = factory->getShaderMaterial(kind, "fire"); break;
    case 8: type = factory->getTransparentShaderMaterial(kind, "clouds", false); break;
    case 9:
      type = factory->getScaledTerrainShaderMaterial(kind, "mix_terrain", p.textureScales[0], p.textureScales[1],
                                                     p.textureScales[2], p.textureScales[3]);
      break;
    case 10: type = factory->getTransparentShaderMaterial(kind, "sphere_rotating_transparent", false); break;
    case 11: type = factory->getShaderMaterial(kind, "rotating_texture_xz"); break;
    case 13: type = factory->getShaderMaterial(kind, "multi_texture"); break;
    case 14:
      type = factory->getTerrainShaderMaterial(kind, "shader_terrain_vertical_level", p.topRange, p.bottomRange,
                                               p.levelTop, p.levelBottom, sharedTextureLayers(engine));
      break;
    case 15: type = factory->getShaderMaterial(kind, "vertical_texture_small_objects"); break;
    case 16: type = factory->getTransparentShaderMaterial(kind, "multi_texture", false); break;
    default: type = factory->getVerticalTextureMaterial(kind); break;
  }
  p.shaderMaterialType = type;
}

// ---------------------------------------------------------------- shadows

void IrrNode::setShadowMode(int filterType, int shadowMode) {
  m_FilterType.store(filterType);
  m_ShadowMode.store(shadowMode);
}

void IrrNode::sendShadow() {
  if (isShadowOn() || getFilterType() == kNoFilter || getShadowMode() == kNoShadowMode) return;
  // A node not yet in an entity has no processing of its own; the scene
  // factory's is the same message service.
  std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing && m_Utils) processing = m_Utils->getProcessing();
  if (!processing) return;
  m_ShadowOn.store(true);
  processing->send(messages::AddShadowMessage(
      std::static_pointer_cast<framework::component::NodeComponent>(getSelf()), getFilterType(), getShadowMode()));
}

void IrrNode::addShadow() {
  if (isShadowOn()) return;
  setShadowMode(0, 3);
  sendShadow();
}

void IrrNode::removeShadow() {
  if (!isShadowOn() || getFilterType() == kNoFilter || getShadowMode() == kNoShadowMode) return;
  std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing && m_Utils) processing = m_Utils->getProcessing();
  const auto node = std::static_pointer_cast<framework::component::NodeComponent>(getSelf());
  m_ShadowOn.store(false);
  if (!processing) return;
  processing->send(messages::RemoveShadowMessage(node, 0, 2));
  processing->send(messages::RemoveGlowMessage(node));
}

// ---------------------------------------------------------------- mesh copy

std::shared_ptr<framework::GrelkMesh> IrrNode::getMeshCollection() {
  std::shared_ptr<IrrNode> keep = self();
  return invokeOnRenderThread<std::shared_ptr<framework::GrelkMesh>>(
      renderWorker(), [keep]() -> std::shared_ptr<framework::GrelkMesh> {
        scene::ISceneNode* node = keep->getSceneNode();
        if (!node || node->getType() != scene::ESNT_ANIMATED_MESH) return nullptr;
        auto* animated = static_cast<scene::IAnimatedMeshSceneNode*>(node);
        const core::vector3df scale = animated->getScale();
        scene::IAnimatedMesh* mesh = animated->getMesh();
        if (!mesh) return nullptr;
        framework::GrelkMeshCollection collection;
        using V = framework::GrelkVector<4, double, 0>;
        for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
          scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
          auto out = std::make_shared<framework::GrelkMesh>();
          for (u32 v = 0; v < buffer->getVertexCount(); ++v) {
            framework::MeshVertex vertex;
            const video::E_VERTEX_TYPE type = buffer->getVertexType();
            if (type == video::EVT_STANDARD || type == video::EVT_2TCOORDS) {
              const video::S3DVertex& s = type == video::EVT_STANDARD
                                              ? static_cast<const video::S3DVertex*>(buffer->getVertices())[v]
                                              : static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices())[v];
              vertex.m_Position = V(s.Pos.X * scale.X, s.Pos.Y * scale.Y, s.Pos.Z * scale.Z, 0);
              vertex.m_Normal = V(s.Normal.X, s.Normal.Y, s.Normal.Z, 0);
              vertex.m_TexCoords = framework::TextureCoordinates(s.TCoords.X, s.TCoords.Y);
              if (type == video::EVT_2TCOORDS) {
                const auto& t2 = static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices())[v];
                vertex.m_TexCoords2 = framework::TextureCoordinates(t2.TCoords2.X, t2.TCoords2.Y);
              }
              vertex.m_Blend = s.Color.getAlpha() / 255.0;
            }
            out->addVertex(vertex);
          }
          for (u32 i = 0; i < buffer->getIndexCount(); ++i) {
            switch (buffer->getIndexType()) {
              case video::EIT_16BIT: out->addIndex(static_cast<const u16*>(buffer->getIndices())[i]); break;
              case video::EIT_32BIT: out->addIndex(static_cast<int>(reinterpret_cast<const u32*>(buffer->getIndices())[i])); break;
              default: out->addIndex(0); break;
            }
          }
          collection.addMesh(out);
        }
        return collection.merge();
      });
}

}  // namespace framework::irrlicht
