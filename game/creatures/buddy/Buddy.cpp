/*
 * Assembles the buddy in one of two ways, chosen by the placing flag. A ready buddy gets its node
 * and components in the init hook and its body settings in the start hook. A preview gets just the
 * node, then waits for the placement message, which clears the flag and runs the same two steps,
 * addComponents and applyBodySettings, in the same order. From then on health reports decide when
 * it leaves, and shutdown announces zero health on the bus.
 */
#include "game/creatures/buddy/Buddy.h"

#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/ContainableComponent.h"
#include "framework/components/Health.h"
#include "framework/components/HoldComponent.h"
#include "framework/components/SoundComponent.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/physics/BodyCreation.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/creatures/buddy/BehaviourBuddyComponent.h"
#include "game/entities/SceneType.h"
#include "game/items/PreviewHook.h"
#include "game/items/SelectionHook.h"

namespace grelk {

namespace m = framework::messages;
using framework::Vector4d;

namespace buddy {
const Vector4d kNodeScale(0.1, 0.1, 0.1, 0.0);
const Vector4d kBodySize(0.2, 0.45, 0.5, 0.0);
constexpr double kMass = 10.0;
constexpr double kHealth = 1000.0;
constexpr double kSelectionSize = 0.3;
constexpr double kFriction = 2.0;
constexpr int kMaterialLayers = 4;
constexpr const char* kPlacedSound = "audio/food_drop.wav";
constexpr std::int32_t kPlacedSoundIntervalMs = 200;

// Serves both as the node's model and as the source of the materials put back when a preview is
// placed.
std::shared_ptr<framework::Model> buddyModel() { return itemparts::modelOf(&ModelTable::modelBuddy, assets::meshBuddy); }

// A handler of the buddy's own dispatcher, bound to "ProcessingWorker" and
// holding the buddy weakly.
template <class M>
void connectBound(Buddy& self, void (Buddy::*handler)(const M&)) {
  // Held weakly so that the subscription, which the buddy itself keeps, does not keep the buddy
  // alive. Once it is gone, lock gives null, the cast passes null through and the message is
  // dropped.
  std::weak_ptr<framework::Entity> weak = self.getSelf();
  auto call = [weak, handler](const M& message) {
    if (auto buddy = std::static_pointer_cast<Buddy>(weak.lock())) ((*buddy).*handler)(message);
  };
  // The Processing is asked for at connection time. Both makers below construct with a null one,
  // so this has to be called from a hook or later, not from the constructor.
  const std::shared_ptr<framework::Processing> processing = self.getProcessing();
  self.keepConnection(processing ? self.getDispatcher().connectOn<M>(processing->getWorker(), call)
                                 : self.getDispatcher().connect<M>(call));
}
}  // namespace buddy

Buddy::Buddy(const Vector4d& position, const std::shared_ptr<framework::Processing>& processing, const bool& placing)
    : framework::Entity(position, processing), m_Placing(placing) {
  setChunkOwned(true);
  // Known as a buddy from the start, so that one saved before it came up
  // is kept as one; the init hook sets it again.
  setSceneType(BUDDY);
  // Plain pointers: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInitHook(); });
  getHooks().addStartHook([this] { onStartHook(); });
}

Buddy::~Buddy() = default;

void Buddy::onInitHook() {
  m_Node.set(itemparts::addNode(*this, buddy::kNodeScale, buddy::buddyModel()));
  setSceneType(BUDDY);
  // A preview stops here with nothing but its node: no body, health or behaviour until it is
  // placed.
  if (!m_Placing.load()) addComponents();
}

void Buddy::onStartHook() {
  if (!m_Placing.load()) {
    applyBodySettings();
    return;
  }
  buddy::connectBound(*this, &Buddy::handlePlacedMessage);
  addPlacementPreview(*this, getNode(), PreviewKind::Carried);
}

// Runs once for each buddy, from the init hook or from the first placement. A second run would add
// every component again and subscribe the health handler twice.
void Buddy::addComponents() {
  using namespace buddy;
  const std::shared_ptr<framework::Entity> self = getSelf();
  addComponent(createBoxPhysics(getPosition(), kBodySize, kMass, 1, 1));
  addComponent(std::make_shared<framework::component::Health>(self, true, false, kHealth, kHealth));
  addComponent(std::make_shared<framework::component::ContainableComponent>(self));
  addComponent(std::make_shared<framework::component::HoldComponent>(self));
  addSelectable(*this, kSelectionSize);
  addComponent(std::make_shared<BehaviourBuddyComponent>(self));
  addComponent(std::make_shared<framework::component::SoundComponent>());
  connectBound(*this, &Buddy::handleFullHealthMessage);
}

// Two of the three settings travel as messages to the entity, so it must come after addComponents
// has added the body they are meant for.
void Buddy::applyBodySettings() {
  if (const NodePtr node = getNode()) node->setShadowMode(0, 2);
  sendMessage(m::AngularFactorMessage(1.0, Vector4d()));
  sendMessage(m::FrictionMessage(buddy::kFriction, Vector4d(0.0, 1.0, 0.0, 0.0)));
}

void Buddy::handlePlacedMessage(const m::PlacePreviewMessage&) {
  const NodePtr node = getNode();
  // Checked before the flag is touched: without a node the buddy stays a preview, and a later
  // placement can still build it.
  if (!node) return;
  // Only the first 52 builds the buddy.
  if (!m_Placing.exchange(false)) return;
  const std::shared_ptr<framework::Model> model = buddy::buddyModel();
  // Layers 0 to 3 are set one by one, replacing what the preview had put on the node.
  for (int layer = 0; layer < buddy::kMaterialLayers; ++layer) node->setMaterial(model->getMaterial(layer), layer);
  setSceneType(BUDDY);
  addComponents();
  applyBodySettings();
  const Vector4d zero;
  sendMessage(m::SoundMessage(buddy::kPlacedSound, buddy::kPlacedSoundIntervalMs, zero, zero, zero));
}

void Buddy::handleFullHealthMessage(const m::HealthReportMessage& message) {
  // Both 0 give no number: the buddy stays.
  if (message.getValue() / message.getMaximum() <= 0.0) removeFromProcessing();
}

void Buddy::onShutdown() { sendToProcessing(m::HealthFractionMessage(0.0, getSelf())); }

std::shared_ptr<framework::Entity> spawnBuddy(const Vector4d& position) {
  return std::make_shared<Buddy>(position, nullptr, false);
}

std::shared_ptr<framework::Entity> createBuddyPreview(const Vector4d& position) {
  return std::make_shared<Buddy>(position, nullptr, true);
}

}  // namespace grelk
