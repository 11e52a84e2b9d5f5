/*
 * Draws one gallery entry into two render targets, one for the picture and one for the name, and
 * copies both onto the sheet at the entry's tile. draw chooses between model and texture, and
 * fills the picture with the failure colour when neither can be shown. The targets and the font
 * are set up once and reused for each tile. The destructor still calls the driver, so the device
 * must outlive the renderer.
 */
#include "tools/gallery/TileRenderer.h"

#include "game/assets/AssetNames.h"
#include "tools/gallery/ModelFraming.h"

namespace tools::gallery {

namespace {

using namespace irr;

// In radians, 45 degrees. frameBox and the camera must use the same angle, or the model would no
// longer fit its tile.
const float fieldOfView = core::PI / 4.0f;
const video::SColor failedColour(0xFFFF00FFu);


// A key light from above, front and right, and a weaker fill from the other
// side, so that every face of a model shows its shape.
void addLights(scene::ISceneManager* scene) {
  scene->setAmbientLight(video::SColorf(0.30f, 0.30f, 0.33f));
  struct Light {
    // The direction in which the light moves, not where it stands: positive z leads away from the
    // viewer, negative y downwards.
    core::vector3df travels;
    video::SColorf colour;
  };
  const Light lights[] = {{{-0.6f, -1.0f, 0.8f}, {1.0f, 0.96f, 0.90f}},
                          {{0.8f, 0.3f, 0.6f}, {0.35f, 0.38f, 0.45f}}};
  for (const Light& l : lights) {
    scene::ILightSceneNode* node = scene->addLightSceneNode(nullptr, core::vector3df(), l.colour);
    video::SLight& data = node->getLightData();
    data.Type = video::ELT_DIRECTIONAL;
    data.AmbientColor = video::SColorf(0, 0, 0);
    data.SpecularColor = video::SColorf(0.3f, 0.3f, 0.3f);
    // A directional light shines along its node's +z axis.
    node->setRotation(l.travels.getHorizontalAngle());
  }
}

}  // namespace

TileRenderer::TileRenderer(IrrlichtDevice* device)
    : m_Device(device), m_Driver(device->getVideoDriver()), m_Scene(device->getSceneManager()) {
  // Two targets, each drawn whole: the engine misplaces a viewport smaller
  // than its render target.
  if (m_Driver->queryFeature(video::EVDF_RENDER_TO_TARGET)) {
    m_Picture = m_Driver->addRenderTargetTexture(core::dimension2du(pictureSide, pictureSide),
                                                 "gallery-picture", video::ECF_A8R8G8B8);
    m_Label = m_Driver->addRenderTargetTexture(core::dimension2du(tileWidth, labelHeight), "gallery-label",
                                               video::ECF_A8R8G8B8);
  }
  // The game's own bitmap font when it fits the strip, else the engine's built-in one.
  gui::IGUIEnvironment* gui = device->getGUIEnvironment();
  m_Font = gui->getFont(*grelk::assets::fontCourier);
  if (!m_Font || m_Font->getDimension(L"W").Height > static_cast<u32>(labelHeight))
    m_Font = gui->getBuiltInFont();
  // Textures shrink by half or more onto a tile: filter them smoothly.
  m_Driver->getMaterial2D().TextureLayer[0].BilinearFilter = true;
  // These 2D settings apply only while enableMaterial2D is on, which drawTexture sees to.
  m_Driver->getMaterial2D().TextureLayer[0].TrilinearFilter = true;
  m_Driver->getMaterial2D().AntiAliasing = video::EAAM_OFF;
}

TileRenderer::~TileRenderer() {
  // The driver owns these textures, so they are removed through it rather than dropped.
  if (m_Picture) m_Driver->removeTexture(m_Picture);
  if (m_Label) m_Driver->removeTexture(m_Label);
}

bool TileRenderer::draw(const Entry& entry, video::IImage* sheet, int index) {
  m_Driver->beginScene(true, true, video::SColor(labelBackground));
  // Clears colour and depth, so nothing of the previous tile shows through.
  m_Driver->setRenderTarget(m_Picture, true, true, video::SColor(pictureBackground));
  const bool drawn = entry.kind == EntryKind::Model ? drawModel(entry.path) : drawTexture(entry.path);
  if (!drawn) m_Driver->draw2DRectangle(failedColour, core::recti(0, 0, pictureSide, pictureSide));
  m_Driver->setRenderTarget(m_Label, true, true, video::SColor(labelBackground));
  drawLabel(entry.label, !drawn);
  // Returns to the normal frame buffer, so that drawing into the targets is over before copyTo
  // locks them.
  m_Driver->setRenderTarget(nullptr, false, false);
  m_Driver->endScene();
  // Index 12 is column 2 of row 1: the picture goes to (384, 208) and the label to (384, 400). A
  // failed entry is copied too, but draw still returns false for it.
  const bool copied = copyTo(m_Picture, sheet, tileLeft(index), tileTop(index)) &&
                      copyTo(m_Label, sheet, tileLeft(index), tileTop(index) + pictureSide);
  return copied && drawn;
}

bool TileRenderer::drawModel(const std::string& path) {
  scene::IAnimatedMesh* mesh = m_Scene->getMesh(path.c_str());
  // A mesh without buffers has no vertices to frame. Leaving here, before a node is added, keeps
  // the scene empty.
  if (!mesh || mesh->getMeshBufferCount() == 0) return false;
  scene::IAnimatedMeshSceneNode* node = m_Scene->addAnimatedMeshSceneNode(mesh);
  // Holds the model at frame 0, the pose whose vertices are measured for the camera below.
  node->setAnimationSpeed(0);
  node->setCurrentFrame(0);
  const CameraPlacement placement = frameBox(vertexBounds(mesh->getMesh(0)), fieldOfView);
  scene::ICameraSceneNode* camera = m_Scene->addCameraSceneNode(nullptr, placement.position, placement.target);
  camera->setFOV(fieldOfView);
  // The picture is square, so the view angle is the same across and upwards, as frameBox assumes.
  camera->setAspectRatio(1.0f);
  camera->setNearValue(placement.nearPlane);
  camera->setFarValue(placement.farPlane);
  addLights(m_Scene);
  m_Scene->drawAll();
  // Removes the model, camera and lights; otherwise they would add up from tile to tile. node and
  // camera must not be used after this.
  m_Scene->clear();
  return true;
}

bool TileRenderer::drawTexture(const std::string& path) {
  video::ITexture* texture = m_Driver->getTexture(path.c_str());
  if (!texture) return false;
  const core::dimension2du size = texture->getOriginalSize();
  m_Driver->enableMaterial2D(true);
  // The whole texture is stretched to the square, so 512 x 128 is scaled by 0.375 across and 1.5
  // down. The last argument turns on alpha, which lets the background show through.
  m_Driver->draw2DImage(texture, core::recti(0, 0, pictureSide, pictureSide), core::recti(0, 0, static_cast<s32>(size.Width), static_cast<s32>(size.Height)),
                        nullptr, nullptr, true);
  m_Driver->enableMaterial2D(false);
  return true;
}

// Each pass drops three characters from the front and puts two dots there, one character less in
// all: "abcdefgh" becomes "..defgh", then "..efgh". It stops at four characters even if the text
// is still too wide.
void TileRenderer::drawLabel(const std::string& text, bool failed) {
  core::stringw wide(text.c_str());
  // Cut long names from the right so the end of the name (its type) stays visible.
  while (wide.size() > 4 && m_Font->getDimension(wide.c_str()).Width > static_cast<u32>(tileWidth - 4))
    wide = core::stringw(L"..") + wide.subString(3, wide.size() - 3);
  m_Font->draw(wide, core::recti(0, 0, tileWidth, labelHeight), failed ? failedColour : video::SColor(0xFFE8E8E8u), true, true);
}

bool TileRenderer::copyTo(video::ITexture* target, video::IImage* sheet, int left, int top) {
  const auto* pixels = static_cast<const u32*>(target->lock(video::ETLM_READ_ONLY));
  if (!pixels) return false;
  const core::dimension2du size = target->getSize();
  // The pitch is in bytes and a pixel takes four; a row may be longer than the visible width, so
  // rows are stepped by pitch. Alpha is forced to full below, which keeps the sheet opaque.
  const u32 pitch = target->getPitch() / 4;
  for (u32 y = 0; y < size.Height; ++y)
    for (u32 x = 0; x < size.Width; ++x)
      sheet->setPixel(static_cast<u32>(left) + x, static_cast<u32>(top) + y,
                      video::SColor(pixels[y * pitch + x] | 0xFF000000u));
  target->unlock();
  return true;
}

}  // namespace tools::gallery
