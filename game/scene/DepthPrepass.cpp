#include "game/scene/DepthPrepass.h"

namespace grelk {

using namespace irr;

namespace {

// Corners as the terrain's programs place them; no colour is written.
constexpr const char* kDepthVertex = R"(#version 120
invariant gl_Position;
void main()
{
    gl_Position = ftransform();
}
)";
constexpr const char* kDepthFragment = R"(#version 120
void main()
{
    gl_FragColor = vec4(0.0);
}
)";

// The engine's node types that are mesh scene nodes.
bool isMeshNode(const scene::ISceneNode* node) {
  const scene::ESCENE_NODE_TYPE type = node->getType();
  return type == scene::ESNT_MESH || type == scene::ESNT_CUBE || type == scene::ESNT_SPHERE;
}

}  // namespace

DepthPrepass::DepthPrepass(scene::ISceneNode* parent, scene::ISceneManager* smgr)
    : scene::ISceneNode(parent, smgr, kDepthPrepassNodeId), m_Box(core::vector3df(0, 0, 0)) {
  // It stands for the terrain wherever that is: never culled itself.
  setAutomaticCulling(scene::EAC_OFF);
}

void DepthPrepass::attach() {
  if (!getParent()) SceneManager->getRootSceneNode()->addChild(this);
}

void DepthPrepass::OnRegisterSceneNode() {
  if (IsVisible) SceneManager->registerNodeForRendering(this, scene::ESNRP_SKY_BOX);
  ISceneNode::OnRegisterSceneNode();
}

s32 DepthPrepass::depthMaterial(video::IVideoDriver* driver) {
  if (m_DepthMaterial != 0) return m_DepthMaterial;
  video::IGPUProgrammingServices* gpu = driver->getGPUProgrammingServices();
  m_DepthMaterial = gpu ? gpu->addHighLevelShaderMaterial(kDepthVertex, "main", video::EVST_VS_1_1, kDepthFragment,
                                                          "main", video::EPST_PS_1_1, nullptr, video::EMT_SOLID)
                        : -1;
  if (m_DepthMaterial <= 0) m_DepthMaterial = -1;
  return m_DepthMaterial;
}

void DepthPrepass::render() {
  video::IVideoDriver* driver = SceneManager->getVideoDriver();
  m_LastNodeCount = 0;
  if (depthMaterial(driver) < 0) return;
  // The terrain nodes hang from the root.
  for (scene::ISceneNode* node : SceneManager->getRootSceneNode()->getChildren()) {
    if (node->getID() != kTerrainNodeId || !isMeshNode(node)) continue;
    if (!node->isVisible() || SceneManager->isCulled(node)) continue;
    drawDepth(driver, static_cast<scene::IMeshSceneNode*>(node));
    ++m_LastNodeCount;
  }
}

void DepthPrepass::drawDepth(video::IVideoDriver* driver, scene::IMeshSceneNode* node) {
  scene::IMesh* mesh = node->getMesh();
  if (!mesh) return;
  driver->setTransform(video::ETS_WORLD, node->getAbsoluteTransformation());
  for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
    scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
    if (!buffer) continue;
    // As the mesh node draws it: its own material, or the mesh's when the
    // node reads the mesh's materials.
    video::SMaterial material = node->isReadOnlyMaterials() ? buffer->getMaterial() : node->getMaterial(b);
    // Only opaque materials: a transparent one neither hides what is
    // behind it nor is drawn in the solid pass.
    video::IMaterialRenderer* renderer = driver->getMaterialRenderer(material.MaterialType);
    if (!renderer || renderer->isTransparent() || !material.ZWriteEnable) continue;
    // The solid pass must pass where the depths are equal, and fill whole
    // faces.
    if (material.ZBuffer != video::ECFN_LESSEQUAL || material.Wireframe || material.PointCloud) continue;
    // Only the game's programs, which place corners through ftransform():
    // the engine's own fixed materials might round a depth differently.
    if (material.MaterialType <= video::EMT_ONETEXTURE_BLEND) continue;
    // Its faces, depth test and depth writes; only the program and the
    // colour writes differ.
    material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(m_DepthMaterial);
    for (u32 t = 0; t < video::MATERIAL_MAX_TEXTURES; ++t) material.setTexture(t, nullptr);
    material.ColorMask = video::ECP_NONE;
    driver->setMaterial(material);
    driver->drawMeshBuffer(buffer);
  }
}

}  // namespace grelk
