/*
 * Holds the settings and lists that a frame is drawn from: callers register lights, shadow entries
 * and glow nodes, and update() reads them anew on each call. The constructor creates the
 * screen-sized targets and the programs, so buffers and material numbers can be queried straight
 * away. Glow needs three things before it shows: the enabled flag, createGlowTargets() and at
 * least one glow node. The lists keep plain node pointers, so whoever destroys a node has to
 * remove it here first.
 */
#pragma once
// Draws the 3-D scene of a frame with shadow-mapped lights and a glow around
// chosen nodes: shadow maps per light, lit areas accumulated in a light
// buffer, the scene drawn into a scene buffer, glow nodes gathered, blurred
// and added, and finally scene x light on the screen. Render thread only.
#include <string>

#include "framework/rendering/IrrlichtInclude.h"
#include "framework/rendering/ShaderPreprocessor.h"

namespace framework::irrlicht {

// One shadow-mapping light.
struct SShadowLight {
  // The near distance and the field of view go into the projection matrix and are not kept.
  SShadowLight(irr::u32 shadowMapResolution, const irr::core::vector3df& position,
               const irr::core::vector3df& target, irr::video::SColorf colour, irr::f32 nearValue,
               irr::f32 farValue, irr::f32 fov);

  void setPosition(const irr::core::vector3df& position);
  void setTarget(const irr::core::vector3df& target);
  const irr::core::vector3df& getPosition() const { return position; }
  const irr::core::vector3df& getTarget() const { return target; }
  const irr::core::matrix4& getViewMatrix() const { return viewMatrix; }
  const irr::core::matrix4& getProjectionMatrix() const { return projectionMatrix; }
  irr::f32 getFarValue() const { return farValue; }
  irr::u32 getShadowMapResolution() const { return mapRes; }
  const irr::video::SColorf& getLightColor() const { return diffuseColour; }

  irr::video::SColorf diffuseColour;
  // Assigning position or target directly leaves viewMatrix at its old value; the setters rebuild
  // it.
  irr::core::vector3df position;
  irr::core::vector3df target;
  // Also built into projectionMatrix by the constructor, so a new value here changes the depth
  // scale but not the projection.
  irr::f32 farValue;
  irr::core::matrix4 viewMatrix;
  irr::core::matrix4 projectionMatrix;
  // Side length in texels of the square shadow map.
  irr::u32 mapRes;

 private:
  void updateViewMatrix();
};

// A full-screen quad of two triangles; the vertex programs put it straight
// into clip space.
class CScreenQuad {
 public:
  CScreenQuad();
  virtual ~CScreenQuad() = default;
  virtual void render(irr::video::IVideoDriver* driver);
  // Returned by reference so that the caller can set textures and type before render(). Changes
  // persist into later passes.
  virtual irr::video::SMaterial& getMaterial() { return m_Material; }

  // In the handler's m_ScreenQuad, 0 is the light buffer and 1 the scene buffer; in m_GlowQuad
  // both stay null.
  irr::video::ITexture* rt[2] = {nullptr, nullptr};

 private:
  irr::video::S3DVertex m_Vertices[6];
  irr::video::SMaterial m_Material;
};

class DepthShaderCB;
class ShadowShaderCB;
class GlowShaderCB;

class EffectHandler {
 public:
  // Shadow modes of an entry.
  enum ShadowMode { ReceiveOnly = 0, CastOnly = 1, CastAndReceive = 2, Exclude = 3 };

  // Order and equality look at the node alone, so an entry can be found without knowing its mode
  // or filter.
  struct SShadowNode {
    bool operator<(const SShadowNode& other) const { return node < other.node; }
    bool operator==(const SShadowNode& other) const { return node == other.node; }
    irr::scene::ISceneNode* node;
    irr::s32 shadowMode;
    // Index into m_Shadow, 0 to 4; update() uses it unchecked for entries that receive shadows.
    irr::s32 filterType;
  };

  // The last three options are accepted and not used.
  EffectHandler(irr::IrrlichtDevice* device, const irr::core::dimension2du& screenRTTSize,
                bool useVSMShadows = false, bool useRoundSpotLights = false, bool use32BitDepthBuffers = false);

  void setClearColour(irr::video::SColor colour) { m_ClearColour = colour; }
  // Takes effect when there is at least one light and one shadow entry; otherwise the light buffer
  // is plain white.
  void setAmbientColour(irr::video::SColor colour) { m_AmbientColour = colour; }
  irr::video::SColor getClearColour() const { return m_ClearColour; }
  irr::video::SColor getAmbientColour() const { return m_AmbientColour; }

  // Stores a copy, so later changes must go through getShadowLight().
  void addShadowLight(const SShadowLight& light) { m_ShadowLights.push_back(light); }
  // The reference points into the array: adding another light may move the elements and leave it
  // dangling. The index must be below getShadowLightCount().
  SShadowLight& getShadowLight(irr::u32 index) { return m_ShadowLights[index]; }
  irr::u32 getShadowLightCount() const { return m_ShadowLights.size(); }

  void setGlowEnabled(bool enabled) { m_GlowEnabled = enabled; }
  bool isGlowEnabled() const { return m_GlowEnabled; }
  void createGlowTargets();

  void addShadowEntry(irr::scene::ISceneNode* node, irr::s32 filterType, irr::s32 shadowMode);
  void removeShadowEntry(irr::scene::ISceneNode* node);
  irr::u32 getShadowEntryCount() const { return m_ShadowNodes.size(); }
  void addGlowNode(irr::scene::ISceneNode* node);
  void removeGlowNode(irr::scene::ISceneNode* node);
  irr::u32 getGlowNodeCount() const { return m_GlowNodes.size(); }

  irr::video::ITexture* getShadowMapTexture(irr::u32 resolution, bool secondary = false);

  // Renders the frame to the screen; the argument is not used.
  void update(irr::video::ITexture* outputTarget = nullptr);

  bool isSupported() const { return !m_Unsupported; }
  irr::video::ITexture* getScreenTarget() const { return m_ScreenRTT; }
  // Holds the result of the last update(), usually ambient plus lights, or white when nothing
  // casts or receives.
  irr::video::ITexture* getLightBuffer() const { return m_ScreenQuad.rt[0]; }
  irr::video::ITexture* getSceneBuffer() const { return m_ScreenQuad.rt[1]; }
  irr::video::ITexture* getGlowTarget() const { return m_GlowRTT; }
  irr::video::ITexture* getGlowBlurTarget() const { return m_GlowBlurRTT; }
  irr::s32 getGlowMaterial() const { return m_Glow; }
  irr::s32 getDepthMaterial() const { return m_Depth; }
  // filterType must be 0 to 4; it is not checked.
  irr::s32 getShadowMaterial(int filterType) const { return m_Shadow[filterType]; }
  const irr::core::dimension2du& getScreenRTTSize() const { return m_ScreenRTTSize; }

 private:
  void buildShaders();
  // Whether the engine draws the material type as transparent (a built-in
  // transparent type or a program over one).
  bool isTransparentType(irr::s32 type) const;
  irr::s32 addMaterial(const std::string& vertex, const std::string& fragment,
                       irr::video::IShaderConstantSetCallBack* callback, irr::video::E_MATERIAL_TYPE base,
                       irr::video::E_VERTEX_SHADER_TYPE vs, irr::video::E_PIXEL_SHADER_TYPE ps);

  irr::IrrlichtDevice* m_Device;
  irr::video::IVideoDriver* m_Driver;
  irr::scene::ISceneManager* m_Smgr;

  irr::s32 m_Depth = 0, m_DepthAlpha = 0;
  // One program per sample count, from 1 sample at index 0 to 16 at index 4.
  irr::s32 m_Shadow[5] = {0, 0, 0, 0, 0};
  irr::s32 m_LightModulate = 0, m_GlowCombine = 0, m_LightAccumulate = 0;
  irr::s32 m_WhiteWash = 0, m_WhiteWashTRef = 0, m_WhiteWashTAdd = 0, m_WhiteWashTAlpha = 0;
  irr::s32 m_Glow = 0;

  // Kept so that update() can hand values of the current light to the programs.
  DepthShaderCB* m_DepthMC = nullptr;
  GlowShaderCB* m_GlowMC = nullptr;
  ShadowShaderCB* m_ShadowMC = nullptr;

  irr::video::ITexture* m_ScreenRTT = nullptr;
  irr::video::ITexture* m_GlowRTT = nullptr;
  irr::video::ITexture* m_GlowBlurRTT = nullptr;

  irr::core::array<SShadowLight> m_ShadowLights;
  irr::core::array<SShadowNode> m_ShadowNodes;
  irr::core::array<irr::scene::ISceneNode*> m_GlowNodes;

  irr::core::dimension2du m_ScreenRTTSize;
  // Fixed and independent of the screen size; the quad stretches the blurred picture over the
  // whole screen when it is added.
  irr::core::dimension2du m_GlowBlurSize{256, 256};
  irr::video::SColor m_ClearColour{0};
  irr::video::SColor m_AmbientColour{0};

  CScreenQuad m_ScreenQuad;
  CScreenQuad m_GlowQuad;

  bool m_Unsupported = false;
  bool m_GlowEnabled = false;
  // Defines stay in it from one addMaterial() call to the next.
  ShaderPreprocessor m_Preprocessor;

  friend class DepthShaderCB;
  friend class ShadowShaderCB;
};

}  // namespace framework::irrlicht
