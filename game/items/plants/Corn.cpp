#include "game/items/plants/Corn.h"

#include "framework/Clock.h"
#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/Health.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/physics/BodyCreation.h"
#include "game/entities/SceneType.h"
#include "game/items/BlastRequest.h"
#include "game/scene/NodeFactory.h"

namespace grelk {

namespace corn {
constexpr int kSegments = 8;
constexpr double kSmallest = 0.2;
constexpr double kHealth = 1.0;
}  // namespace corn

Corn::Corn(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
           const double& launchFactor, const framework::Vector4d& launchDirection,
           const std::shared_ptr<framework::Material>& material, const double& size, const int& kind)
    : framework::Entity(position, processing),
      m_Created(framework::getElapsedSeconds()),
      m_LaunchFactor(launchFactor),
      m_Material(material),
      m_Size(size),
      m_Kind(kind),
      m_LaunchDirection(launchDirection) {
  // Plain pointers: the hook list and the dispatcher belong to this entity.
  getHooks().addInitHook([this] { addComponents(); });
  getHooks().addStartHook([this] { onStarted(); });
}

double Corn::bodyRadius(double size) { return size < corn::kSmallest ? corn::kSmallest : 3.0 * size; }

void Corn::addComponents() {
  const NodePtr node = createSphereNode(getPosition(), corn::kSegments, nullptr, m_Size);
  m_Node.set(node);
  if (node) addComponent(node);
  // A blue bomb flies in group 2, which meets group 1 and itself.
  const bool blueBomb = m_Kind == BOMB_BLUE;
  addComponent(createSpherePhysics(bodyRadius(m_Size), getPosition(), kMass, blueBomb ? 2 : 1, blueBomb ? 3 : 1));
  addComponent(std::make_shared<framework::component::Health>(getSelf(), false, false, corn::kHealth, corn::kHealth));
  setSceneType(static_cast<unsigned>(m_Kind));
  connect<framework::messages::HealthReportMessage>(
      [this](const framework::messages::HealthReportMessage& m) { onHealthReport(m); });
}

void Corn::onStarted() {
  if (const NodePtr node = getNode()) {
    node->addShadow();
    if (m_Material) node->setMaterial(m_Material, 0);
  }
  sendMessage(framework::messages::VelocityMessage(m_LaunchFactor, m_LaunchDirection));
}

void Corn::update() {
  const auto age = static_cast<std::int32_t>(framework::getElapsedSeconds() - m_Created);
  if (age > kLifetime) removeFromProcessing();
}

// The first damage ends its flight; a blue bomb's own blast would report
// again before the removal is done, so only the first report explodes.
void Corn::onHealthReport(const framework::messages::HealthReportMessage&) {
  if (!m_Death.claim()) return;
  if (m_Kind == BOMB_BLUE) requestBlast(*this, m_Size + 1.0, explosionTypeBlueFire());
  removeFromProcessing();
}

}  // namespace grelk
