#include "framework/rendering/IrrlichtFactory.h"

#include "framework/platform/Logging.h"
#include "framework/Worker.h"
#include "framework/rendering/IrrNode.h"
#include "framework/rendering/MaterialFactory.h"
#include "framework/rendering/RenderThreadCall.h"
#include "framework/rendering/ShaderMaterialFactory.h"

namespace framework::irrlicht {

using namespace irr;

IrrlichtFactory::IrrlichtFactory(IrrlichtDevice* device, video::IVideoDriver* driver,
                                 const std::shared_ptr<framework::Worker>& renderWorker,
                                 const std::shared_ptr<framework::Processing>& processing)
    : m_Device(device),
      m_Driver(driver),
      m_SceneManager(device ? device->getSceneManager() : nullptr),
      m_Processing(processing),
      m_RenderWorker(renderWorker),
      m_MaterialFactory(std::make_shared<MaterialFactory>(device, processing)),
      m_ShaderMaterialFactory(std::make_shared<ShaderMaterialFactory>(device, processing)),
      m_BuildsShaders(driver && driver->queryFeature(video::EVDF_ARB_GLSL)) {}

IrrlichtFactory::~IrrlichtFactory() = default;

void IrrlichtFactory::createUtils() {
  auto utils = std::make_shared<IrrUtils>(shared_from_this(), m_Device, m_Processing);
  std::lock_guard<std::mutex> lock(m_CacheLock);
  m_Utils = utils;
}

void IrrlichtFactory::releaseUtils() {
  std::shared_ptr<IrrUtils> last;
  std::lock_guard<std::mutex> lock(m_CacheLock);
  last.swap(m_Utils);
}

std::shared_ptr<IrrUtils> IrrlichtFactory::getUtils() const {
  std::lock_guard<std::mutex> lock(m_CacheLock);
  return m_Utils;
}

// ---------------------------------------------------------------- caches

namespace {

template <class Map, class Key>
typename Map::mapped_type lookUp(std::mutex& lock, const Map& map, const Key& key) {
  std::lock_guard<std::mutex> guard(lock);
  const auto found = map.find(key);
  return found == map.end() ? typename Map::mapped_type() : found->second;
}

}  // namespace

video::ITexture* IrrlichtFactory::getTexture(const std::string& fileName) {
  if (video::ITexture* hit = lookUp(m_CacheLock, m_TextureCache, fileName)) return hit;
  return invokeOnRenderThread<video::ITexture*>(m_RenderWorker, [this, fileName]() -> video::ITexture* {
    if (video::ITexture* hit = lookUp(m_CacheLock, m_TextureCache, fileName)) return hit;
    video::ITexture* texture = m_Driver ? m_Driver->getTexture(fileName.c_str()) : nullptr;
    if (texture) {
      std::lock_guard<std::mutex> lock(m_CacheLock);
      m_TextureCache[fileName] = texture;
    }
    return texture;
  });
}

video::ITexture* IrrlichtFactory::getMaterialTexture(const std::uint32_t& kind) {
  const std::uint32_t key = kind;
  const auto known = [this, key](video::ITexture*& texture) {
    std::lock_guard<std::mutex> lock(m_CacheLock);
    const auto found = m_MaterialTextureCache.find(key);
    texture = found == m_MaterialTextureCache.end() ? nullptr : found->second;
    return texture || m_UnpaintableMaterialTextures.count(key) != 0;
  };
  video::ITexture* texture = nullptr;
  if (known(texture)) return texture;
  return invokeOnRenderThread<video::ITexture*>(m_RenderWorker, [this, key, known]() -> video::ITexture* {
    video::ITexture* made = nullptr;
    if (known(made)) return made;
    // Every chunk node asks for its textures: a driver that cannot paint
    // them would otherwise make (and drop) a large image at every request.
    made = createMaterialTexture(key);
    std::lock_guard<std::mutex> lock(m_CacheLock);
    if (made) {
      m_MaterialTextureCache[key] = made;
    } else if (m_Driver && m_MaterialFactory) {
      m_UnpaintableMaterialTextures.insert(key);
    }
    return made;
  });
}

std::int32_t IrrlichtFactory::findShaderMaterial(const std::uint32_t& kind) const {
  return lookUp(m_CacheLock, m_ShaderMaterialCache, kind);
}

std::int32_t IrrlichtFactory::cachedShader(const std::uint32_t& kind, bool recreate,
                                           const std::function<std::int32_t()>& create) {
  // Every chunk node asks for its shader: a driver that builds none would
  // otherwise prepare and write the program's sources again each time.
  if (!m_BuildsShaders) return 0;
  const std::uint32_t key = kind;
  if (!recreate) {
    if (const std::int32_t hit = findShaderMaterial(key); hit > 0) return hit;
  }
  return invokeOnRenderThread<std::int32_t>(m_RenderWorker, [this, key, recreate, create]() -> std::int32_t {
    if (!recreate) {
      if (const std::int32_t hit = findShaderMaterial(key); hit > 0) return hit;
    }
    // Only a material type the engine really made is kept; a failure (0)
    // is asked again next time.
    const std::int32_t type = create();
    if (type > 0) {
      std::lock_guard<std::mutex> lock(m_CacheLock);
      m_ShaderMaterialCache[key] = type;
    }
    return type > 0 ? type : 0;
  });
}

std::int32_t IrrlichtFactory::getShaderMaterial(const std::uint32_t& kind, const std::string& shaderName) {
  auto factory = m_ShaderMaterialFactory;
  return cachedShader(kind, false, [factory, shaderName] { return factory->createShaderMaterial(shaderName); });
}

std::int32_t IrrlichtFactory::getTransparentShaderMaterial(const std::uint32_t& kind, const std::string& shaderName,
                                                           bool recreate) {
  auto factory = m_ShaderMaterialFactory;
  return cachedShader(kind, recreate,
                      [factory, shaderName] { return factory->createTransparentShaderMaterial(shaderName); });
}

std::int32_t IrrlichtFactory::getScaledTerrainShaderMaterial(const std::uint32_t& kind, const std::string& shaderName,
                                                             float s0, float s1, float s2, float s3) {
  auto factory = m_ShaderMaterialFactory;
  return cachedShader(kind, false, [=] { return factory->createScaledTerrainShaderMaterial(shaderName, s0, s1, s2, s3); });
}

std::int32_t IrrlichtFactory::getTerrainShaderMaterial(const std::uint32_t& kind, const std::string& shaderName,
                                                       float topRange, float bottomRange, float levelTop,
                                                       float levelBottom, const std::vector<std::string>& defines) {
  auto factory = m_ShaderMaterialFactory;
  return cachedShader(kind, false, [=] {
    return factory->createTerrainShaderMaterial(shaderName, &topRange, &bottomRange, &levelTop, &levelBottom,
                                                defines);
  });
}

std::int32_t IrrlichtFactory::getVerticalTextureMaterial(const std::uint32_t& kind) {
  auto factory = m_ShaderMaterialFactory;
  return cachedShader(kind, false, [factory] { return factory->createVerticalTextureMaterial(); });
}

void IrrlichtFactory::postToRenderThread(const std::function<void()>& task) {
  if (!m_RenderWorker || m_RenderWorker->isStopped()) return;
  m_RenderWorker->post(task);
}

// ---------------------------------------------------------------- render thread

video::ITexture* IrrlichtFactory::createMaterialTexture(const std::uint32_t& kind) {
  MaterialFactory& f = *m_MaterialFactory;
  switch (kind) {
    case 113: return f.createSolidTexture(0xffff0000u);
    case 114: return f.createSolidTexture(0xffffff00u);
    case 115: return f.createSolidTexture(0x778a8a8au);
    case 117: return f.createSolidTexture(0x00000000u);
    case 118: return f.createSolidTexture(0xff85b819u);
    case 119: return f.createSolidTexture(0x77ff0000u);
    case 120: return f.createSolidTexture(0x7700ff00u);
    case 2: return f.createCyanTexture();
    case 3: return f.createNoiseTexture();
    case 5: return f.createGreenBandTexture();
    case 6: return f.createGreenYellowBandTexture();
    case 7: return f.createWoodTexture();
    case 8: return f.createStripeTexture();
    case 9: return f.createPaleTurbulenceTexture();
    case 112: return f.createBlackTexture();
    case 116: return f.createSpeckleTexture();
    default: return f.createDefaultTexture();
  }
}

void IrrlichtFactory::addToScene(const NodePtr& node) {
  auto* irrNode = dynamic_cast<IrrNode*>(node.get());
  if (!irrNode || !m_SceneManager) return;
  if (scene::ISceneNode* engineNode = irrNode->getSceneNode()) m_SceneManager->getRootSceneNode()->addChild(engineNode);
}

// ---------------------------------------------------------------- nodes

IrrlichtFactory::NodePtr IrrlichtFactory::wrap(scene::ISceneNode* node) {
  return std::make_shared<IrrNode>(node, getUtils());
}

scene::ISceneNode* IrrlichtFactory::makeDetached(const std::function<scene::ISceneNode*()>& make) {
  if (!m_SceneManager || !m_RenderWorker) return nullptr;
  // The build is made on the render thread and the caller waits for it, but
  // only so long: a worker the render thread is busy with (or waits on) must
  // not be held for good. A caller that gave up gets no node, and a build
  // that finishes after that drops its node again instead of leaking it.
  struct Handover {
    std::mutex lock;
    bool abandoned = false;
    scene::ISceneNode* node = nullptr;
  };
  const auto handover = std::make_shared<Handover>();
  const auto build = [make]() -> scene::ISceneNode* {
    scene::ISceneNode* node = make();
    if (!node) return nullptr;
    // The scene manager hangs every new node on the root; keep the
    // construction's reference and take it out until addToScene.
    node->grab();
    node->remove();
    return node;
  };
  if (m_RenderWorker->isCurrentThread()) return build();
  m_RenderWorker->runAndWait("making a scene node", kNodeBuildPatience, [handover, build] {
    scene::ISceneNode* node = build();
    std::lock_guard<std::mutex> lock(handover->lock);
    if (handover->abandoned) {
      if (node) node->drop();
      return;
    }
    handover->node = node;
  });
  std::lock_guard<std::mutex> lock(handover->lock);
  // A build that finished just after the time-out is still taken.
  if (!handover->node) handover->abandoned = true;
  return handover->node;
}

IrrlichtFactory::NodePtr IrrlichtFactory::createSphereNode(double radius, int segments) {
  scene::ISceneManager* smgr = m_SceneManager;
  return wrap(makeDetached([=] { return smgr->addSphereSceneNode(static_cast<f32>(radius), segments); }));
}

IrrlichtFactory::NodePtr IrrlichtFactory::createCubeNode(double size, const Vector& scale) {
  scene::ISceneManager* smgr = m_SceneManager;
  const core::vector3df engineScale = toEngine(scale);
  return wrap(makeDetached([=] {
    return smgr->addCubeSceneNode(static_cast<f32>(size), nullptr, -1, core::vector3df(0, 0, 0),
                                  core::vector3df(0, 0, 0), engineScale);
  }));
}

IrrlichtFactory::NodePtr IrrlichtFactory::createMeshNode(scene::IMesh* mesh) {
  scene::ISceneManager* smgr = m_SceneManager;
  // The caller's reference goes with the build and is let go by whoever
  // holds the build last: after a build that came in time that may be the
  // caller, as before; after one the caller gave up on, the render thread
  // once the node holds its own reference. The engine's reference counts
  // are not atomic, so the caller never touches the mesh again.
  const std::shared_ptr<scene::IMesh> held(mesh, [](scene::IMesh* m) {
    if (m) m->drop();
  });
  return wrap(makeDetached([smgr, held] { return smgr->addMeshSceneNode(held.get()); }));
}

std::shared_ptr<IrrCameraNode> IrrlichtFactory::createCameraNode() {
  scene::ISceneManager* smgr = m_SceneManager;
  // Made and made active on the render thread, so the frame never sees the
  // active camera change halfway through a draw.
  scene::ISceneNode* camera = makeDetached([=] {
    return smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1, true);
  });
  return std::make_shared<IrrCameraNode>(camera, getUtils());
}

IrrlichtFactory::NodePtr IrrlichtFactory::createLightNode(const Vector& position, const float colour[4]) {
  scene::ISceneManager* smgr = m_SceneManager;
  const core::vector3df at = toEngine(position);
  const video::SColorf c(colour[0], colour[1], colour[2], colour[3]);
  return wrap(makeDetached([=]() -> scene::ISceneNode* {
    scene::ILightSceneNode* light = smgr->addLightSceneNode(nullptr, at, c, 2.0f);
    video::SLight data = light->getLightData();
    data.AmbientColor.r = c.r;
    data.AmbientColor.g = c.g;
    data.AmbientColor.b = c.b;
    light->setLightData(data);
    return light;
  }));
}

IrrlichtFactory::NodePtr IrrlichtFactory::createTextNode(const Vector& position, const std::wstring& text) {
  scene::ISceneManager* smgr = m_SceneManager;
  IrrlichtDevice* device = m_Device;
  const core::vector3df at = toEngine(position);
  return wrap(makeDetached([=]() -> scene::ISceneNode* {
    gui::IGUIFont* font = device->getGUIEnvironment()->getFont("media/fontcourier.bmp");
    if (!font) font = device->getGUIEnvironment()->getBuiltInFont();
    return smgr->addTextSceneNode(font, text.c_str(), video::SColor(0x64ffffff), nullptr, at);
  }));
}

IrrlichtFactory::NodePtr IrrlichtFactory::createBillboardNode(const Vector& position, double width, double height) {
  scene::ISceneManager* smgr = m_SceneManager;
  const core::vector3df at = toEngine(position);
  const core::dimension2df size(static_cast<f32>(width), static_cast<f32>(height));
  return wrap(makeDetached([=] {
    return smgr->addBillboardSceneNode(nullptr, size, at, -1, video::SColor(0xffffffff), video::SColor(0xffffffff));
  }));
}

IrrlichtFactory::NodePtr IrrlichtFactory::createParticleNode(const Vector& position, const Vector& direction,
                                                             const Vector& extent, float sizeFactor,
                                                             u32 minPerSecond, u32 maxPerSecond, u32 minLifeTime,
                                                             u32 maxLifeTime, const std::string& textureName) {
  video::ITexture* texture = getTexture(textureName);
  scene::ISceneManager* smgr = m_SceneManager;
  const core::vector3df at = toEngine(position);
  const core::vector3df dir = toEngine(direction);
  const core::vector3df box = toEngine(extent) * sizeFactor;
  const core::vector3df scale = toEngine(extent);
  return wrap(makeDetached([=]() -> scene::ISceneNode* {
    scene::IParticleSystemSceneNode* node =
        smgr->addParticleSystemSceneNode(false, nullptr, -1, at, core::vector3df(0, 0, 0), scale);
    scene::IParticleEmitter* emitter = node->createBoxEmitter(
        core::aabbox3df(-box, box), dir, minPerSecond, maxPerSecond, video::SColor(0x00464646),
        video::SColor(0x00ff6c00), minLifeTime, maxLifeTime, 0, core::dimension2df(0.001f, 0.001f),
        core::dimension2df(sizeFactor, sizeFactor));
    node->setEmitter(emitter);
    emitter->drop();
    scene::IParticleAffector* fade = node->createFadeOutParticleAffector(video::SColor(0x00000000), 1000);
    node->addAffector(fade);
    fade->drop();
    node->setMaterialTexture(0, texture);
    return node;
  }));
}

IrrlichtFactory::NodePtr IrrlichtFactory::createEmptyNode() { return wrap(nullptr); }

scene::IAnimatedMeshSceneNode* IrrlichtFactory::createAnimatedMeshNode(const Vector& position, const Vector& scale,
                                                                       const std::string& meshFileName) {
  if (!m_SceneManager) return nullptr;
  scene::IAnimatedMesh* mesh = m_SceneManager->getMesh(meshFileName.c_str());
  if (!mesh) {
    GRELK_WARN("Could not load model: " << meshFileName);
    return nullptr;
  }
  scene::IAnimatedMeshSceneNode* node = m_SceneManager->addAnimatedMeshSceneNode(mesh);
  if (!node) return nullptr;
  node->grab();
  node->remove();
  node->setPosition(toEngine(position));
  node->setScale(toEngine(scale));
  node->setLoopMode(false);
  return node;
}

}  // namespace framework::irrlicht
