#pragma once
// The engine side of the scene: keeps the device, driver and scene manager,
// builds scene nodes of every kind (wrapped in IrrNode components), caches
// textures, generated material textures and shader material types, and owns
// the material and shader material factories.
//
// Threads: every engine call runs on the render thread (the render worker's
// thread). Callers on other threads make a render-thread call and wait; a
// cache hit is a map lookup under the cache lock and never waits. The lock
// is never held while waiting for the render thread, and every creation
// runs on the render thread, where it checks the cache again, so one key is
// made once even when several threads miss at the same moment.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/math/GrelkVector.h"
#include "framework/rendering/IrrlichtInclude.h"

namespace framework {
class Processing;
class Worker;
class Model;
namespace component {
class NodeComponent;
}
}  // namespace framework

namespace framework::irrlicht {

class IrrlichtFactory;
class IrrCameraNode;
class MaterialFactory;
class ShaderMaterialFactory;

// The link every scene node holds: the factory, the device, the message
// service.
class IrrUtils {
 public:
  IrrUtils(const std::shared_ptr<IrrlichtFactory>& factory, irr::IrrlichtDevice* device,
           const std::shared_ptr<framework::Processing>& processing)
      : m_Factory(factory), m_Device(device), m_Processing(processing) {}
  virtual ~IrrUtils() = default;

  std::shared_ptr<IrrlichtFactory> getFactory() const { return m_Factory; }
  irr::IrrlichtDevice* getDevice() const { return m_Device; }
  std::shared_ptr<framework::Processing> getProcessing() const { return m_Processing; }

 private:
  std::shared_ptr<IrrlichtFactory> m_Factory;
  irr::IrrlichtDevice* m_Device;
  std::shared_ptr<framework::Processing> m_Processing;
};

class IrrlichtFactory : public std::enable_shared_from_this<IrrlichtFactory> {
 public:
  using Vector = framework::GrelkVector<4, double, 0>;
  using NodePtr = std::shared_ptr<framework::component::NodeComponent>;

  IrrlichtFactory(irr::IrrlichtDevice* device, irr::video::IVideoDriver* driver,
                  const std::shared_ptr<framework::Worker>& renderWorker,
                  const std::shared_ptr<framework::Processing>& processing);
  virtual ~IrrlichtFactory();

  void createUtils();
  // The utilities hold the factory, so the pair keeps itself alive until the
  // owner lets the utilities go; nodes made earlier keep their own copy.
  void releaseUtils();
  std::shared_ptr<IrrUtils> getUtils() const;
  std::shared_ptr<framework::Worker> getRenderWorker() const { return m_RenderWorker; }
  std::shared_ptr<framework::Processing> getProcessing() const { return m_Processing; }
  irr::IrrlichtDevice* getDevice() const { return m_Device; }
  irr::video::IVideoDriver* getDriver() const { return m_Driver; }
  irr::scene::ISceneManager* getSceneManager() const { return m_SceneManager; }
  std::shared_ptr<MaterialFactory> getMaterialFactory() const { return m_MaterialFactory; }
  std::shared_ptr<ShaderMaterialFactory> getShaderMaterialFactory() const { return m_ShaderMaterialFactory; }

  // Caches: any thread. Null texture / material type 0 means "not made";
  // such an answer is not kept, so the next request tries again. What the
  // driver itself cannot make is not tried again, as no later request would
  // fare better: a generated texture it cannot paint (the null driver cannot
  // lock textures) and any shader material of a driver without GLSL.
  irr::video::ITexture* getTexture(const std::string& fileName);
  irr::video::ITexture* getMaterialTexture(const std::uint32_t& kind);
  std::int32_t getShaderMaterial(const std::uint32_t& kind, const std::string& shaderName);
  std::int32_t getTransparentShaderMaterial(const std::uint32_t& kind, const std::string& shaderName,
                                            bool recreate);
  std::int32_t getScaledTerrainShaderMaterial(const std::uint32_t& kind, const std::string& shaderName,
                                              float scale0, float scale1, float scale2, float scale3);
  // `defines` as ShaderMaterialFactory takes them; a kind's material keeps
  // those of its first build (a kind's textures do not change).
  std::int32_t getTerrainShaderMaterial(const std::uint32_t& kind, const std::string& shaderName, float topRange,
                                        float bottomRange, float levelTop, float levelBottom,
                                        const std::vector<std::string>& defines = {});
  std::int32_t getVerticalTextureMaterial(const std::uint32_t& kind);
  // The cached material type of a kind, 0 when none is cached. No creation.
  std::int32_t findShaderMaterial(const std::uint32_t& kind) const;

  // Queues a task on the render worker; never runs it inline. Dropped when
  // the render worker is stopped.
  void postToRenderThread(const std::function<void()>& task);

  // Render thread only.
  irr::video::ITexture* createMaterialTexture(const std::uint32_t& kind);
  void addToScene(const NodePtr& node);

  // Node creators: any thread. The engine node is made on the render thread
  // (the caller waits) and handed back outside the scene graph; it joins the
  // scene only through addToScene.
  NodePtr createSphereNode(double radius, int segments);
  NodePtr createCubeNode(double size, const Vector& scale);
  // Takes over the caller's reference to the mesh: a caller that gave up
  // waiting must not free a mesh whose build has not run yet.
  NodePtr createMeshNode(irr::scene::IMesh* mesh);
  std::shared_ptr<IrrCameraNode> createCameraNode();
  NodePtr createLightNode(const Vector& position, const float colour[4]);
  NodePtr createTextNode(const Vector& position, const std::wstring& text);
  NodePtr createBillboardNode(const Vector& position, double width, double height);
  NodePtr createParticleNode(const Vector& position, const Vector& direction, const Vector& extent, float sizeFactor,
                             irr::u32 minPerSecond, irr::u32 maxPerSecond, irr::u32 minLifeTime,
                             irr::u32 maxLifeTime, const std::string& textureName);
  NodePtr createEmptyNode();
  // Render thread only: a model's animated node, outside the scene graph and
  // not wrapped; null when the mesh cannot be loaded.
  irr::scene::IAnimatedMeshSceneNode* createAnimatedMeshNode(const Vector& position, const Vector& scale,
                                                             const std::string& meshFileName);

 private:
  NodePtr wrap(irr::scene::ISceneNode* node);
  // Runs make() on the render thread and takes the node out of the scene
  // graph there, keeping the construction's reference.
  // How long a node's maker waits for the render thread to build it.
  static constexpr std::chrono::milliseconds kNodeBuildPatience{10000};
  irr::scene::ISceneNode* makeDetached(const std::function<irr::scene::ISceneNode*()>& make);
  std::int32_t cachedShader(const std::uint32_t& kind, bool recreate, const std::function<std::int32_t()>& create);

  irr::IrrlichtDevice* m_Device;
  irr::video::IVideoDriver* m_Driver;
  irr::scene::ISceneManager* m_SceneManager;
  std::shared_ptr<framework::Processing> m_Processing;
  std::shared_ptr<IrrUtils> m_Utils;

  mutable std::mutex m_CacheLock;
  std::map<std::string, irr::video::ITexture*> m_TextureCache;
  std::map<std::uint32_t, irr::video::ITexture*> m_MaterialTextureCache;
  std::set<std::uint32_t> m_UnpaintableMaterialTextures;
  std::map<std::uint32_t, std::int32_t> m_ShaderMaterialCache;

  std::shared_ptr<framework::Worker> m_RenderWorker;
  std::shared_ptr<MaterialFactory> m_MaterialFactory;
  std::shared_ptr<ShaderMaterialFactory> m_ShaderMaterialFactory;
  // Whether the driver builds GLSL programs at all (the null driver does not).
  const bool m_BuildsShaders;
};

}  // namespace framework::irrlicht
