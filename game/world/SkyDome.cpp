#include "game/world/SkyDome.h"

#include <cmath>

#include "framework/Clock.h"
#include "framework/Gamestate.h"
#include "framework/NodeComponent.h"
#include "framework/rendering/IrrlichtFactory.h"
#include "framework/rendering/Material.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/scene/GameAssetHandles.h"
#include "game/scene/NodeFactory.h"

namespace grelk {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Radians per game-clock second: half a turn per 1000 seconds.
constexpr double kSunRadiansPerSecond = 0.001 * kPi;

}  // namespace

SkyDome::SkyDome(const std::shared_ptr<framework::Processing>& processing, SunWriter sun, GameClock clock,
                 std::shared_ptr<const GameAssetHandles> assets)
    : Entity(framework::Vector4d(), processing),
      m_Sun(sun ? std::move(sun) : SunWriter([](const framework::Vector4d&) {})),
      m_Clock(clock ? std::move(clock) : GameClock(&framework::getElapsedSeconds)),
      m_Assets(std::move(assets)) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  setExcluded(true);
}

SkyDome::~SkyDome() {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_DomeNode.reset();
}

void SkyDome::onInit() {
  createNode();
  framework::Vector4d light = getPosition();
  light.y += kSunDistance;
  light.w = 0.0;
  std::lock_guard<std::mutex> lock(m_Lock);
  m_LightPosition = light;
}

void SkyDome::createNode() {
  connectToProcessing<CloudMaterialMessage>(
      [this](const CloudMaterialMessage& message) { setupCloudMaterial(message); });
  const framework::Vector4d scale(kDomeScale, kDomeScale, kDomeScale, 0.0);
  // Until the model table names one, the dome is the plain sphere in the
  // clouds material.
  const std::shared_ptr<const GameAssetHandles>& handles = m_Assets;
  std::shared_ptr<framework::Model> model = handles ? handles->models.modelSkyDome : nullptr;
  if (!model) model = std::make_shared<framework::Model>(assets::meshSphere, handles ? handles->materials.materialClouds : nullptr);
  // Joined to the dome before the render thread builds it.
  NodePtr node = createModelNodeFor(getSelf(), getPosition(), scale, model);
  if (!node) return;
  std::lock_guard<std::mutex> lock(m_Lock);
  m_DomeNode = node;
}

void SkyDome::update() {
  const NodePtr node = getDomeNode();
  if (!node) return;
  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  if (!player) return;

  const double angle = m_Clock() * kSunRadiansPerSecond;
  const framework::Vector4d p = player->getPosition();
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_LightPosition.x = p.x + kSunDistance * std::cos(angle);
    m_LightPosition.y = p.y + kSunDistance * std::sin(angle);
    m_LightPosition.z = p.z;
  }
  if (p.x < kDomeFollowLimitX) node->setPosition(framework::Vector4d(p.x, p.y, p.z, 0.0));
  // Stored directly: a position message would also move the dome node.
  handlePositionMessage(PositionMessage(p));
  updateSunLight();
}

void SkyDome::updateSunLight() {
  if (m_Sun) m_Sun(getLightPosition());
}

void SkyDome::setupCloudMaterial(const CloudMaterialMessage&) {
  const std::shared_ptr<NodeFactory_impl> nodes = getNodeFactory();
  const std::shared_ptr<framework::Material> material = m_Assets ? m_Assets->materials.materialClouds : nullptr;
  const NodePtr node = getDomeNode();
  if (!nodes || !material || !node) return;
  const std::shared_ptr<framework::irrlicht::IrrlichtFactory> factory = nodes->getFactory();
  const std::int32_t type = factory->getTransparentShaderMaterial(material->getKind(), "clouds", true);
  // The material's shader type is read while drawing: write it there.
  factory->postToRenderThread([material, type] { material->getProperties().shaderMaterialType = type; });
  node->setMaterial(material, 0);
}

framework::Vector4d SkyDome::getLightPosition() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_LightPosition;
}

SkyDome::NodePtr SkyDome::getDomeNode() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_DomeNode;
}

}  // namespace grelk
