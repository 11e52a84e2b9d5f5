/*
 * Composes a frame from off-screen passes and ends by multiplying the scene with a light buffer.
 * update() drives the passes: per light it renders the casters into a shadow map, renders the
 * receivers against that map and adds the result to the light buffer; then it draws the scene and
 * combines the two. The callback classes carry values from update() to the programs, so their
 * fields must be set before the draw that reads them. The material types used for the passes come
 * from buildShaders(), which the constructor runs once the target size is known.
 */
#include "framework/rendering/EffectHandler.h"

#include <functional>
#include <vector>

#include "framework/rendering/EffectShaders.h"
#include "framework/rendering/TargetClear.h"

namespace framework::irrlicht {

using namespace irr;

// ---------------------------------------------------------------- callbacks

class DepthShaderCB : public video::IShaderConstantSetCallBack {
 public:
  explicit DepthShaderCB(EffectHandler* handler) : m_Handler(handler) {}
  void OnSetConstants(video::IMaterialRendererServices* services, s32) override {
    video::IVideoDriver* driver = services->getVideoDriver();
    // Projection times view times world: the vertex meets the world matrix first. During a shadow
    // map pass view and projection are the light's, during the white wash the camera's, because
    // update() sets them on the driver.
    m_WorldViewProj = driver->getTransform(video::ETS_PROJECTION);
    m_WorldViewProj *= driver->getTransform(video::ETS_VIEW);
    m_WorldViewProj *= driver->getTransform(video::ETS_WORLD);
    services->setVertexShaderConstant("mWorldViewProj", m_WorldViewProj.pointer(), 16);
    services->setVertexShaderConstant("MaxD", &farLink, 1);
  }
  // Far distance of the light being drawn, by which the depth programs divide; update() writes it
  // before the casters are rendered.
  f32 farLink = 1.0f;

 private:
  EffectHandler* m_Handler;
  core::matrix4 m_WorldViewProj;
};

class ShadowShaderCB : public video::IShaderConstantSetCallBack {
 public:
  explicit ShadowShaderCB(EffectHandler* handler) : m_Handler(handler) {}
  void OnSetConstants(video::IMaterialRendererServices* services, s32) override {
    video::IVideoDriver* driver = services->getVideoDriver();
    core::matrix4 worldViewProj = driver->getTransform(video::ETS_PROJECTION);
    worldViewProj *= driver->getTransform(video::ETS_VIEW);
    worldViewProj *= driver->getTransform(video::ETS_WORLD);
    services->setVertexShaderConstant("mWorldViewProj", worldViewProj.pointer(), 16);

    // The second matrix takes the same vertex into the light's clip space, where the fragment
    // program looks up the shadow map. It must use the very matrices the map was drawn with.
    worldViewProj = projLink;
    worldViewProj *= viewLink;
    worldViewProj *= driver->getTransform(video::ETS_WORLD);
    services->setVertexShaderConstant("mWorldViewProj2", worldViewProj.pointer(), 16);

    // The light is moved into object space because the vertex program compares it with the
    // untransformed gl_Vertex and gl_Normal.
    driver->getTransform(video::ETS_WORLD).getInverse(invWorld);
    core::vector3df lightPosOS = lightLink;
    invWorld.transformVect(lightPosOS);
    services->setVertexShaderConstant("LightPos", reinterpret_cast<f32*>(&lightPosOS.X), 3);
    services->setVertexShaderConstant("MaxD", &farLink, 1);
    services->setVertexShaderConstant("MAPRES", &mapRes, 1);
    services->setPixelShaderConstant("LightColour", reinterpret_cast<f32*>(&lightColour.r), 4);
  }

  core::matrix4 invWorld;
  video::SColorf lightColour{0.0f, 0.0f, 0.0f, 1.0f};
  core::matrix4 projLink;
  core::matrix4 viewLink;
  core::vector3df lightLink;
  f32 farLink = 1.0f;
  f32 mapRes = 512.0f;

 private:
  EffectHandler* m_Handler;
};

class ScreenQuadCB : public video::IShaderConstantSetCallBack {
 public:
  explicit ScreenQuadCB(IrrlichtDevice* device) : m_Device(device) {}
  void OnSetConstants(video::IMaterialRendererServices* services, s32) override {
    video::IVideoDriver* driver = services->getVideoDriver();
    // GLSL samplers are uniforms that hold a texture unit number, so under OpenGL the names are
    // tied to units 0 to 3 here. A program need not use all four.
    if (driver->getDriverType() == video::EDT_OPENGL) {
      static const char* const samplers[4] = {"ColorMapSampler", "ScreenMapSampler", "DepthMapSampler",
                                              "UserMapSampler"};
      for (s32 unit = 0; unit < 4; ++unit) services->setPixelShaderConstant(samplers[unit], &unit, 1);
    }
    // The size is that of the target bound at the moment of the draw, which can differ from the
    // screen's.
    const core::dimension2du size = driver->getCurrentRenderTargetSize();
    const f32 screenX = static_cast<f32>(size.Width), screenY = static_cast<f32>(size.Height);
    services->setVertexShaderConstant("screenX", &screenX, 1);
    services->setVertexShaderConstant("screenY", &screenY, 1);
    scene::ISceneManager* smgr = m_Device->getSceneManager();
    scene::ICameraSceneNode* camera = smgr->getActiveCamera();
    // Without a camera there are no rays to compute; the uniforms set above are enough for
    // programs that only sample textures.
    if (!camera) return;
    // Order is top left, top right, bottom left, bottom right. kScreenQuadVertex interpolates the
    // rays in this order, so the two must change together.
    const core::position2di corners[4] = {
        core::position2di(0, 0), core::position2di(static_cast<s32>(size.Width), 0),
        core::position2di(0, static_cast<s32>(size.Height)),
        core::position2di(static_cast<s32>(size.Width), static_cast<s32>(size.Height))};
    static const char* const starts[4] = {"LineStarts0", "LineStarts1", "LineStarts2", "LineStarts3"};
    static const char* const ends[4] = {"LineEnds0", "LineEnds1", "LineEnds2", "LineEnds3"};
    for (int i = 0; i < 4; ++i) {
      const core::line3df ray = smgr->getSceneCollisionManager()->getRayFromScreenCoordinates(corners[i], camera);
      services->setVertexShaderConstant(starts[i], reinterpret_cast<const f32*>(&ray.start.X), 3);
      services->setVertexShaderConstant(ends[i], reinterpret_cast<const f32*>(&ray.end.X), 3);
    }
  }
  bool defaultVertexShader = true;

 private:
  IrrlichtDevice* m_Device;
};

class GlowShaderCB : public video::IShaderConstantSetCallBack {
 public:
  void OnSetConstants(video::IMaterialRendererServices* services, s32) override {
    const s32 unit = 0;
    services->setPixelShaderConstant("ColorMapSampler", &unit, 1);
  }
};

// ---------------------------------------------------------------- the light

SShadowLight::SShadowLight(u32 shadowMapResolution, const core::vector3df& positionIn,
                           const core::vector3df& targetIn, video::SColorf colour, f32 nearValue, f32 farValueIn,
                           f32 fov)
    : diffuseColour(colour), position(positionIn), target(targetIn), farValue(farValueIn),
      mapRes(shadowMapResolution) {
  // Aspect ratio 1 because the shadow maps are square. The projection is built here and not in the
  // setters, so moving the light rebuilds the view matrix alone.
  projectionMatrix.buildProjectionMatrixPerspectiveFovLH(fov, 1.0f, nearValue, farValue);
  updateViewMatrix();
}

void SShadowLight::setPosition(const core::vector3df& positionIn) {
  position = positionIn;
  updateViewMatrix();
}

void SShadowLight::setTarget(const core::vector3df& targetIn) {
  target = targetIn;
  updateViewMatrix();
}

// Must run after each change of position or target; the shadow map pass and the receiver pass both
// read the stored matrix.
void SShadowLight::updateViewMatrix() {
  // Straight above the target the usual up vector would be parallel to the
  // view direction.
  const core::vector3df diff = position - target;
  const bool straightAbove = diff.dotProduct(core::vector3df(1.0f, 0.0f, 1.0f)) == 0.0f;
  viewMatrix.buildCameraLookAtMatrixLH(position, target,
                                       straightAbove ? core::vector3df(0, 0, 1) : core::vector3df(0, 1, 0));
}

// ---------------------------------------------------------------- the quad

CScreenQuad::CScreenQuad() {
  m_Material.Wireframe = false;
  m_Material.Lighting = false;
  // The quad covers the whole target, so writing its depth would overwrite that of the geometry
  // drawn before it.
  m_Material.ZWriteEnable = false;
  const video::SColor none(0);
  const core::vector3df normal(0, 0, 1);
  // Two triangles, 0-1-2 and 3-4-5, with corners at -1 and 1 so that they span clip space without
  // a camera. The v coordinate runs downwards: y = 1 has v = 0.
  m_Vertices[0] = video::S3DVertex(-1, -1, 0, 0, 0, 1, none, 0, 1);
  m_Vertices[1] = video::S3DVertex(-1, 1, 0, 0, 0, 1, none, 0, 0);
  m_Vertices[2] = video::S3DVertex(1, 1, 0, 0, 0, 1, none, 1, 0);
  m_Vertices[3] = video::S3DVertex(1, -1, 0, 0, 0, 1, none, 1, 1);
  m_Vertices[4] = video::S3DVertex(-1, -1, 0, 0, 0, 1, none, 0, 1);
  m_Vertices[5] = video::S3DVertex(1, 1, 0, 0, 0, 1, none, 1, 0);
  (void)normal;
}

void CScreenQuad::render(video::IVideoDriver* driver) {
  static const u16 indices[6] = {0, 1, 2, 3, 4, 5};
  driver->setMaterial(m_Material);
  driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
  driver->drawIndexedTriangleList(m_Vertices, 6, indices, 2);
}

// ---------------------------------------------------------------- the handler

bool EffectHandler::isTransparentType(s32 type) const {
  // A negative type cast to u32 would become a huge index, so it counts as not transparent, as
  // does a type without a renderer.
  if (type < 0) return false;
  video::IMaterialRenderer* renderer = m_Driver->getMaterialRenderer(static_cast<u32>(type));
  return renderer && renderer->isTransparent();
}

EffectHandler::EffectHandler(IrrlichtDevice* device, const core::dimension2du& screenRTTSize, bool, bool, bool)
    : m_Device(device), m_Driver(device->getVideoDriver()), m_Smgr(device->getSceneManager()) {
  // A size with a zero side, such as 0x600, has area 0 and selects the screen size. This must
  // precede buildShaders(), which writes the size into the shader defines.
  m_ScreenRTTSize = screenRTTSize.getArea() == 0 ? m_Driver->getScreenSize() : screenRTTSize;
  m_ScreenRTT = m_Driver->addRenderTargetTexture(m_ScreenRTTSize, "rt", video::ECF_UNKNOWN);
  m_ScreenQuad.rt[0] = m_Driver->addRenderTargetTexture(m_ScreenRTTSize, "rt", video::ECF_UNKNOWN);
  m_ScreenQuad.rt[1] = m_Driver->addRenderTargetTexture(m_ScreenRTTSize, "rt", video::ECF_UNKNOWN);
  buildShaders();
}

s32 EffectHandler::addMaterial(const std::string& vertex, const std::string& fragment,
                               video::IShaderConstantSetCallBack* callback, video::E_MATERIAL_TYPE base,
                               video::E_VERTEX_SHADER_TYPE vs, video::E_PIXEL_SHADER_TYPE ps) {
  video::IGPUProgrammingServices* gpu = m_Driver->getGPUProgrammingServices();
  // Both texts are expanded with the defines set so far, so a caller must add its defines before
  // calling.
  const std::string v = m_Preprocessor.ppShader(vertex);
  const std::string f = m_Preprocessor.ppShader(fragment);
  const s32 type = gpu->addHighLevelShaderMaterial(v.c_str(), "vertexMain", vs, f.c_str(), "pixelMain", ps,
                                                   callback, base);
  // A program the driver refuses draws as the base material instead of an
  // undefined material type.
  return type > 0 ? type : static_cast<s32>(base);
}

// Registers the programs in an order that matters: defines are added between the addMaterial()
// calls and affect the texts expanded after them.
void EffectHandler::buildShaders() {
  namespace t = effect_shaders;
  video::IGPUProgrammingServices* gpu = m_Driver->getGPUProgrammingServices();
  const bool supported = gpu && ((m_Driver->getDriverType() == video::EDT_OPENGL &&
                                  m_Driver->queryFeature(video::EVDF_ARB_GLSL)) ||
                                 (m_Driver->getDriverType() == video::EDT_DIRECT3D9 &&
                                  m_Driver->queryFeature(video::EVDF_PIXEL_SHADER_2_0)));
  // Built-in types stand in so that the getters still return usable numbers. With m_Unsupported
  // set, update() returns before drawing anything, the scene included, so callers have to look at
  // isSupported().
  if (!supported) {
    m_Depth = m_DepthAlpha = m_WhiteWash = m_LightAccumulate = video::EMT_SOLID;
    for (s32& s : m_Shadow) s = video::EMT_SOLID;
    m_WhiteWashTRef = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
    m_WhiteWashTAdd = video::EMT_TRANSPARENT_ADD_COLOR;
    m_WhiteWashTAlpha = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    m_Device->getLogger()->log("XEffects: Shader effects not supported on this system.", ELL_INFORMATION);
    m_Unsupported = true;
    return;
  }

  // Callbacks are reference counted and start at one. The materials take references of their own,
  // so this local one is dropped at the end; the depth and shadow callbacks stay in members
  // because update() writes their fields every time it draws lights.
  auto* screenQuadCB = new ScreenQuadCB(m_Device);
  m_DepthMC = new DepthShaderCB(this);
  m_ShadowMC = new ShadowShaderCB(this);
  m_GlowMC = new GlowShaderCB();

  // The glow program comes from files with the entry point "main" and does not pass through the
  // preprocessor.
  m_Glow = gpu->addHighLevelShaderMaterialFromFiles("shaders/glow.vert", "main", video::EVST_VS_2_0,
                                                    "shaders/glow.frag", "main", video::EPST_PS_2_0, m_GlowMC,
                                                    video::EMT_SOLID);
  if (m_Glow <= 0) m_Glow = video::EMT_SOLID;

  const auto vs2 = video::EVST_VS_2_0;
  const auto ps2 = video::EPST_PS_2_0;
  m_Depth = addMaterial(t::kDepthVertex, t::kDepthFragment, m_DepthMC, video::EMT_SOLID, vs2, ps2);
  // The alpha-tested base discards texels of low alpha, so the holes of a cut-out texture leave no
  // depth in the shadow map.
  m_DepthAlpha = addMaterial(t::kDepthVertex, t::kAlphaDepthFragment, m_DepthMC,
                             video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, vs2, ps2);
  m_WhiteWash = addMaterial(t::kDepthVertex, t::kWhiteWashFragment, m_DepthMC, video::EMT_SOLID, vs2, ps2);
  m_WhiteWashTRef = addMaterial(t::kDepthVertex, t::kWhiteWashFragment, m_DepthMC,
                                video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, vs2, ps2);
  // An additive layer shows by its brightness and not by its alpha. This program therefore outputs
  // luminance as alpha, and the base is alpha blending instead of additive.
  m_WhiteWashTAdd = addMaterial(t::kDepthVertex, t::kLuminanceWhiteWashFragment, m_DepthMC,
                                video::EMT_TRANSPARENT_ALPHA_CHANNEL, vs2, ps2);
  m_WhiteWashTAlpha = addMaterial(t::kDepthVertex, t::kWhiteWashFragment, m_DepthMC,
                                  video::EMT_TRANSPARENT_ALPHA_CHANNEL, vs2, ps2);

  m_Preprocessor.addShaderDefine("ROUND_SPOTLIGHTS");
  const auto vs = m_Driver->queryFeature(video::EVDF_VERTEX_SHADER_3_0) ? video::EVST_VS_3_0 : video::EVST_VS_2_0;
  const auto ps = m_Driver->queryFeature(video::EVDF_PIXEL_SHADER_3_0) ? video::EPST_PS_3_0 : video::EPST_PS_2_0;
  static const char* const sampleAmounts[5] = {"1", "4", "8", "12", "16"};
  // The index is the filterType of a shadow entry: 0 to 4 give 1, 4, 8, 12 and 16 samples. Each
  // turn relies on the new SAMPLE_AMOUNT replacing the previous one before the text is expanded.
  for (int f = 0; f < 5; ++f) {
    m_Preprocessor.addShaderDefine("SAMPLE_AMOUNT", sampleAmounts[f]);
    m_Shadow[f] = addMaterial(t::kShadowVertex, t::kShadowFragment, m_ShadowMC, video::EMT_SOLID, vs, ps);
  }

  m_Preprocessor.addShaderDefine("SCREENX", std::to_string(m_ScreenRTTSize.Width));
  m_Preprocessor.addShaderDefine("SCREENY", std::to_string(m_ScreenRTTSize.Height));
  m_LightModulate = addMaterial(t::kScreenQuadVertex, t::kModulateFragment, screenQuadCB, video::EMT_SOLID, vs, ps);
  m_GlowCombine = addMaterial(t::kScreenQuadVertex, t::kAddFragment, screenQuadCB, video::EMT_SOLID, vs, ps);
  // The additive base lets the contribution of one light be laid over those already in the light
  // buffer.
  m_LightAccumulate =
      addMaterial(t::kScreenQuadVertex, t::kCopyFragment, screenQuadCB, video::EMT_TRANSPARENT_ADD_COLOR, vs, ps);
  screenQuadCB->drop();
}

void EffectHandler::createGlowTargets() {
  // A second call keeps the existing targets. Until the first call m_GlowRTT is null and update()
  // leaves the glow out.
  if (m_GlowRTT) return;
  m_GlowRTT = m_Driver->addRenderTargetTexture(m_ScreenRTTSize, "glowRTT", video::ECF_G32R32F);
  m_GlowBlurRTT = m_Driver->addRenderTargetTexture(m_GlowBlurSize, "glowblurRTT", video::ECF_G32R32F);
}

void EffectHandler::addShadowEntry(scene::ISceneNode* node, s32 filterType, s32 shadowMode) {
  // Stores the bare pointer without taking a reference, so the entry must be removed before the
  // node is destroyed. Duplicates are not checked: a node added twice has two entries and is drawn
  // for both.
  m_ShadowNodes.push_back(SShadowNode{node, shadowMode, filterType});
}

void EffectHandler::removeShadowEntry(scene::ISceneNode* node) {
  // Entries compare by node alone, so the two zeros are placeholders. binary_search on a non-const
  // Irrlicht array sorts it first, which means the order of the entries may change here.
  const s32 i = m_ShadowNodes.binary_search(SShadowNode{node, 0, 0});
  if (i != -1) m_ShadowNodes.erase(static_cast<u32>(i));
}

void EffectHandler::addGlowNode(scene::ISceneNode* node) {
  // The search keeps a node from being listed twice, which would draw it twice into the glow
  // buffer. As with shadow entries, no reference is taken.
  if (m_GlowNodes.binary_search(node) == -1) m_GlowNodes.push_back(node);
}

void EffectHandler::removeGlowNode(scene::ISceneNode* node) {
  const s32 i = m_GlowNodes.binary_search(node);
  if (i != -1) m_GlowNodes.erase(static_cast<u32>(i));
}

video::ITexture* EffectHandler::getShadowMapTexture(u32 resolution, bool secondary) {
  // The name is the cache key: 1024 gives "XEFFECTS_SM_1024", or "XEFFECTS_SM_1024_2" for the
  // secondary map. Lights of equal resolution share one texture, which works because update()
  // finishes with one light's map before it draws the next.
  core::stringc name = "XEFFECTS_SM_";
  name += resolution;
  if (secondary) name += "_2";
  video::ITexture* texture = m_Driver->findTexture(name);
  if (!texture) {
    m_Device->getLogger()->log("XEffects: Please ignore previous warning, it is harmless.", ELL_INFORMATION);
    texture = m_Driver->addRenderTargetTexture(core::dimension2du(resolution, resolution), name,
                                               video::ECF_G32R32F);
  }
  return texture;
}

namespace {

// Swaps the material types (and optionally the first texture) of a node for
// one draw and puts them back afterwards, so no material copies are made.
void drawWithMaterials(scene::ISceneNode* node, u32 time, const std::function<s32(s32)>& typeFor,
                       video::ITexture* firstTexture = nullptr) {
  const u32 count = node->getMaterialCount();
  std::vector<s32> types(count);
  std::vector<video::ITexture*> textures(count);
  for (u32 m = 0; m < count; ++m) {
    video::SMaterial& material = node->getMaterial(m);
    types[m] = material.MaterialType;
    textures[m] = material.getTexture(0);
    // typeFor receives the node's own type, saved just above, so the choice can depend on how the
    // node is normally drawn.
    material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(typeFor(types[m]));
    if (firstTexture) material.setTexture(0, firstTexture);
  }
  // The node is drawn outside drawAll(), so it has to be animated here. Passing the same time in
  // all passes of a frame keeps the pose in the shadow map equal to the pose that receives light.
  node->OnAnimate(time);
  node->render();
  // Materials are restored by index, so the node must keep the same number of materials while it
  // renders.
  for (u32 m = 0; m < count; ++m) {
    video::SMaterial& material = node->getMaterial(m);
    material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(types[m]);
    if (firstTexture) material.setTexture(0, textures[m]);
  }
}

}  // namespace

void EffectHandler::update(video::ITexture*) {
  // Without shader support or an active camera the call returns and leaves the screen and the
  // buffers as they were.
  if (m_Unsupported) return;
  scene::ICameraSceneNode* camera = m_Smgr->getActiveCamera();
  if (!camera) return;
  const u32 time = m_Device->getTimer()->getTime();

  // Without shadow entries the light buffer is plain white and, without
  // glow, the screen would show the scene buffer times one: the scene
  // itself. It is drawn straight to the screen then, which spares the scene
  // buffer and a full-screen pass (with Mesa's software renderer, about a
  // third of such a frame). The light buffer is still made white for
  // whoever reads it.
  const bool lightBufferWhite = m_ShadowNodes.empty() || m_ShadowLights.empty();
  if (lightBufferWhite && !(m_GlowEnabled && !m_GlowNodes.empty() && m_GlowRTT)) {
    setClearedRenderTarget(m_Driver, m_ScreenQuad.rt[0], video::SColor(0xffffffff));
    setClearedRenderTarget(m_Driver, nullptr, m_ClearColour);
    m_Smgr->drawAll();
    // What is drawn after the effects (debug lines, say) met an empty depth
    // buffer on the screen before; it still does.
    m_Driver->setRenderTarget(nullptr, false, true);
    // Resets the driver's material so that later drawing does not inherit the state of the last
    // one used here.
    m_Driver->setMaterial(video::SMaterial());
    return;
  }

  if (!m_ShadowNodes.empty() && !m_ShadowLights.empty()) {
    // The light buffer starts at the ambient colour, the level a receiver keeps where no light
    // reaches it.
    setClearedRenderTarget(m_Driver, m_ScreenQuad.rt[0], m_AmbientColour);
    // Rendering the camera puts its view and projection matrices on the driver. They are saved
    // here because each light replaces them for its shadow map.
    camera->OnAnimate(time);
    camera->render();
    const core::matrix4 cameraView = m_Driver->getTransform(video::ETS_VIEW);
    const core::matrix4 cameraProjection = m_Driver->getTransform(video::ETS_PROJECTION);

    for (u32 l = 0; l < m_ShadowLights.size(); ++l) {
      SShadowLight& light = m_ShadowLights[l];
      m_DepthMC->farLink = light.farValue;
      m_Driver->setTransform(video::ETS_VIEW, light.viewMatrix);
      m_Driver->setTransform(video::ETS_PROJECTION, light.projectionMatrix);

      video::ITexture* shadowMap = getShadowMapTexture(light.mapRes);
      // White means depth 1, the far distance. Where no caster is drawn the comparison in the
      // shadow program then finds nothing nearer, and the receiver is lit.
      setClearedRenderTarget(m_Driver, shadowMap, video::SColor(0xffffffff));
      for (u32 i = 0; i < m_ShadowNodes.size(); ++i) {
        const SShadowNode& entry = m_ShadowNodes[i];
        if (entry.shadowMode == ReceiveOnly || entry.shadowMode == Exclude) continue;
        // Transparent layers cast where their texture is opaque only.
        drawWithMaterials(entry.node, time, [this](s32 type) {
          return type == video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF || isTransparentType(type) ? m_DepthAlpha : m_Depth;
        });
      }

      // rt[1] is borrowed to hold this light's contribution. Pixels that no receiver covers stay
      // white and so add full light, which lets the background keep its own colour in the final
      // product.
      setClearedRenderTarget(m_Driver, m_ScreenQuad.rt[1], video::SColor(0xffffffff));
      // Back to the camera's matrices: the receivers are drawn as seen on screen and reach the
      // light's space through viewLink and projLink.
      m_Driver->setTransform(video::ETS_VIEW, cameraView);
      m_Driver->setTransform(video::ETS_PROJECTION, cameraProjection);

      // The callback reads these when the receivers are drawn, so they must be set before the loop
      // below.
      m_ShadowMC->lightColour = light.diffuseColour;
      m_ShadowMC->lightLink = light.position;
      m_ShadowMC->farLink = light.farValue;
      m_ShadowMC->viewLink = light.viewMatrix;
      m_ShadowMC->projLink = light.projectionMatrix;
      m_ShadowMC->mapRes = static_cast<f32>(light.mapRes);

      for (u32 i = 0; i < m_ShadowNodes.size(); ++i) {
        const SShadowNode& entry = m_ShadowNodes[i];
        if (entry.shadowMode == CastOnly || entry.shadowMode == Exclude) continue;
        const s32 shadowType = m_Shadow[entry.filterType];
        // The shadow map takes texture slot 0, the unit a GLSL sampler reads when nobody sets it;
        // ShadowShaderCB sets none.
        drawWithMaterials(entry.node, time, [shadowType](s32) { return shadowType; }, shadowMap);
      }

      // Neither colour nor depth is cleared, since the buffer already holds the ambient light and
      // the earlier lights.
      m_Driver->setRenderTarget(m_ScreenQuad.rt[0], false, false, video::SColor(0));
      m_ScreenQuad.getMaterial().setTexture(0, m_ScreenQuad.rt[1]);
      m_ScreenQuad.getMaterial().MaterialType = static_cast<video::E_MATERIAL_TYPE>(m_LightAccumulate);
      // Irrlicht 1.8 applies a shader material's own blend operation after
      // its base material has switched blending on; left at "none" it
      // switched it off again, and each light replaced the ambient instead
      // of adding to it (unlit and shadowed surfaces turned black).
      m_ScreenQuad.getMaterial().BlendOperation = video::EBO_ADD;
      m_ScreenQuad.render(m_Driver);
      // Put back because the same quad material later draws the combine and modulate passes, which
      // replace and do not add.
      m_ScreenQuad.getMaterial().BlendOperation = video::EBO_NONE;
    }

    // Nodes that receive no shadows are painted white, so the final multiplication by 1 leaves
    // their colours alone. This relies on the light loop having left rt[0] bound and the camera's
    // matrices set; the loop ran at least once, as the list of lights is not empty here.
    for (u32 i = 0; i < m_ShadowNodes.size(); ++i) {
      const SShadowNode& entry = m_ShadowNodes[i];
      if (entry.shadowMode != CastOnly && entry.shadowMode != Exclude) continue;
      drawWithMaterials(entry.node, time, [this](s32 type) {
        switch (type) {
          case video::EMT_TRANSPARENT_ADD_COLOR: return m_WhiteWashTAdd;
          case video::EMT_TRANSPARENT_ALPHA_CHANNEL: return m_WhiteWashTAlpha;
          case video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF: return m_WhiteWashTRef;
          // A program over a transparent base (the game's transparent
          // programs blend by their alpha channel) is washed through its
          // texture's alpha too: washed solid, its clear triangles lit the
          // walls behind them.
          default: return isTransparentType(type) ? m_WhiteWashTAlpha : m_WhiteWash;
        }
      });
    }
  } else {
    setClearedRenderTarget(m_Driver, m_ScreenQuad.rt[0], video::SColor(0xffffffff));
  }

  const bool glow = m_GlowEnabled && !m_GlowNodes.empty() && m_GlowRTT;
  if (glow) {
    // Black adds nothing in the combine pass, so only what the glow nodes draw brightens the
    // picture. They are drawn with their own materials.
    setClearedRenderTarget(m_Driver, m_GlowRTT, video::SColor(0xff000000));
    for (u32 i = 0; i < m_GlowNodes.size(); ++i) m_GlowNodes[i]->render();
    m_Driver->setRenderTarget(nullptr, false, false);
  }

  // From here on rt[1] is the scene buffer; the last light's contribution in it has already been
  // added to rt[0].
  setClearedRenderTarget(m_Driver, m_ScreenQuad.rt[1], m_ClearColour);
  m_Smgr->drawAll();

  video::ITexture* source = m_ScreenQuad.rt[1];
  if (glow) {
    setClearedRenderTarget(m_Driver, m_GlowBlurRTT, video::SColor(0xff000000));
    m_GlowQuad.getMaterial().setTexture(0, m_GlowRTT);
    m_GlowQuad.getMaterial().MaterialType = static_cast<video::E_MATERIAL_TYPE>(m_Glow);
    // Draws the glow buffer through the glow program into the smaller m_GlowBlurRTT.
    m_GlowQuad.render(m_Driver);

    // The sum needs a third target, because rt[1] is read as a texture in this pass and cannot be
    // written at the same time.
    setClearedRenderTarget(m_Driver, m_ScreenRTT, video::SColor(0xffffffff));
    m_ScreenQuad.getMaterial().setTexture(0, m_ScreenQuad.rt[1]);
    m_ScreenQuad.getMaterial().setTexture(1, m_GlowBlurRTT);
    m_ScreenQuad.getMaterial().MaterialType = static_cast<video::E_MATERIAL_TYPE>(m_GlowCombine);
    m_ScreenQuad.render(m_Driver);

    setClearedRenderTarget(m_Driver, nullptr, video::SColor(0));
    source = m_ScreenRTT;
  } else {
    setClearedRenderTarget(m_Driver, nullptr, video::SColor(0));
  }

  // Unit 0 holds the scene, with glow if there is any, and unit 1 the light buffer. A scene value
  // of 0.8 under light of 0.5 reaches the screen as 0.4.
  m_ScreenQuad.getMaterial().setTexture(0, source);
  m_ScreenQuad.getMaterial().setTexture(1, m_ScreenQuad.rt[0]);
  m_ScreenQuad.getMaterial().MaterialType = static_cast<video::E_MATERIAL_TYPE>(m_LightModulate);
  m_ScreenQuad.render(m_Driver);

  m_Driver->setMaterial(video::SMaterial());
}

}  // namespace framework::irrlicht
