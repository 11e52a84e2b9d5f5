/*
 * Carries a sapling through being held, let go, planted or dropped. Picking it up switches off its
 * components except the look; the plant message switches them on again and, by the player's aim,
 * plants at once, plants after a ground search, or drops. Planting places the body and starts a
 * grow-up component, which later replaces the sapling with its plant. The component handles and
 * the current model are shared under m_Lock, and m_LetGoEnd keeps how the latest attempt ended.
 */
#include "game/items/plants/FoodSource.h"

#include "framework/Gamestate.h"
#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/Worker.h"
#include "framework/components/OldAgeComponent.h"
#include "framework/components/Pickable.h"
#include "framework/components/SoundComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/physics/BodyCreation.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/ReminderComponent.h"
#include "game/items/PreviewHook.h"
#include "game/items/SelectionHook.h"
#include "game/items/placing/SpawnFactory.h"
#include "game/items/plants/FoodSourceGrowUpComponent.h"
#include "game/items/plants/PlantingAim.h"

namespace grelk {

namespace foodsource {
constexpr std::int32_t kDropSoundInterval = 200;
constexpr std::int32_t kDigSoundInterval = 150;
// A growing sugarcane shows its sprout, smaller than the seed's node.
constexpr double kSproutFactor = 0.1;
constexpr double kDroppedMass = 1.0;
constexpr double kSelectionSize = 0.7;

// Carries w over as it is, so a distance or position made from the result uses the target's own
// fourth value.
framework::Vector4d asPosition(const framework::Vector3d& v) { return framework::Vector4d(v.x, v.y, v.z, v.w); }
}  // namespace foodsource

FoodSource::FoodSource(const framework::Vector4d& position, InventoryItemType itemType,
                       const framework::Vector4d& nodeScale, const framework::Vector4d& boxSize, double mass,
                       const std::shared_ptr<framework::Processing>& processing,
                       const std::shared_ptr<framework::Model>& model)
    : InventoryEntity(position, itemType, model, nodeScale, boxSize, processing),
      m_Mass(mass),
      m_CurrentModel(model) {
  // Plain pointers: the hook list and the dispatcher belong to this entity.
  getHooks().addInitHook([this] { addComponents(); });
  getHooks().addStartHook([this] { onStarted(); });
}

bool FoodSource::save(const std::string&, std::shared_ptr<framework::data::DataMap>&) { return true; }
bool FoodSource::load(const std::string&, std::shared_ptr<framework::data::DataMap>&) { return true; }

void FoodSource::onShutdown() {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Physics.reset();
  m_GrowUp.reset();
  m_Reminder.reset();
  m_OldAge.reset();
}

std::shared_ptr<FoodSourceGrowUpComponent> FoodSource::getGrowUp() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_GrowUp;
}

// Differs from getModel once a sugarcane sapling has been planted: this one then gives the
// sprout's model, while getModel is still what restoreLook takes its materials from.
std::shared_ptr<framework::Model> FoodSource::getCurrentModel() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_CurrentModel;
}

void FoodSource::createNode(double factor) {
  const framework::Vector4d s = getScale();
  std::shared_ptr<framework::Model> model;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    model = m_CurrentModel;
  }
  m_Node.set(itemparts::addNode(*this, framework::Vector4d(s.x * factor, s.y * factor, s.z * factor, s.w), model));
}

// Builds the box with whatever m_Mass holds at the moment, so a caller that wants another mass
// stores it first. The handle is kept because drop needs it to take this body off again. It takes
// m_Lock itself and must not be called with the lock held.
void FoodSource::createPhysics() {
  auto physics = createBoxPhysics(getPosition(), getSize(), m_Mass.load(), 1, 1);
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Physics = physics;
  }
  addComponent(physics);
}

void FoodSource::addComponents() {
  createNode(1.0);
  setSceneType(SAPLING);
  createPhysics();
  const auto self = getSelf();
  {
    // The reminder and the aging component are only made here and join the entity in onStarted.
    // Their handles stay so that startGrowing can remove exactly these two.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Reminder = std::make_shared<ReminderComponent<framework::messages::ItemAvailableMessage>>(
        self, kReminderInterval, framework::messages::ItemAvailableMessage(self));
    m_OldAge = std::make_shared<framework::component::OldAgeComponent>(self, kOldAge, kLifetime);
  }
  connect<framework::messages::PlantMessage>(
      [this](const framework::messages::PlantMessage& m) { onPlantAction(m); });
  connect<framework::messages::PickedUpMessage>([this](const framework::messages::PickedUpMessage& m) { onHeld(m); });
}

void FoodSource::onStarted() {
  if (const NodePtr node = getNode()) node->setShadowMode(0, 2);
  itemparts::addPickable(*this);
  addSelectable(*this, foodsource::kSelectionSize);
  addComponent(std::make_shared<framework::component::SoundComponent>());
  // The lock is held across both calls and is not recursive, so nothing they run on this thread
  // may take m_Lock.
  std::lock_guard<std::mutex> lock(m_Lock);
  addComponent(m_Reminder);
  addComponent(m_OldAge);
}

// Only its look stays while it is held as a preview, and the planting
// preview colours it.
void FoodSource::onHeld(const framework::messages::PickedUpMessage&) {
  // A preview mark that is still attached is switched on again instead of adding a second one. The
  // node is passed over and stays active; everything else, the body, aging and reminder included,
  // is switched off until onPlantAction.
  bool previewFound = false;
  for (const auto& component : getComponents()) {
    if (std::dynamic_pointer_cast<PlantingPreviewMark>(component)) {
      component->activate();
      previewFound = true;
      continue;
    }
    if (std::dynamic_pointer_cast<framework::component::NodeComponent>(component)) continue;
    component->deactivate();
  }
  if (!previewFound) addPlacementPreview(*this, getNode(), PreviewKind::Planted);
  setSceneType(PLACEMENT_PREVIEW);
}

void FoodSource::restoreLook(const NodePtr& node) {
  if (!node) return;
  const std::shared_ptr<framework::Model>& model = getModel();
  if (!model) return;
  node->setMaterial(model->getMaterial(0), 0);
  // The palm sapling has a second material slot, which has to be put back as well; other saplings
  // use slot 0 alone.
  if (getItemType() == ITEM_PALM_SAPLING) node->setMaterial(model->getMaterial(1), 1);
}

// Undoes onHeld first, whatever the outcome: materials back, preview mark removed, the other
// components active again. That comes before planting or dropping, which both work on the body.
void FoodSource::onPlantAction(const framework::messages::PlantMessage& message) {
  restoreLook(getNode());
  for (const auto& component : getComponents()) {
    if (std::dynamic_pointer_cast<PlantingPreviewMark>(component)) {
      removeComponent(component);
      continue;
    }
    component->activate();
  }
  const std::shared_ptr<framework::Entity> actor = message.getEntity();
  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  // The aim is the player's even when somebody else lets the sapling go. Without a player the
  // default aim is used.
  const PlantingAim aim = player ? plantingAimOf(*player) : PlantingAim{};
  if (aim.entity && aim.entity->getSceneType() == GRID) {
    // The player's own planting uses the aimed point and runs at once. A null actor takes the
    // other branch and ends in plant as a drop.
    if (actor && actor == player) {
      plant(framework::Vector3d(aim.point.x, aim.point.y, aim.point.z, aim.point.w), actor);
    } else {
      // The answer comes on the chunk loader's worker; the entity's
      // components belong to the processing worker, so the planting goes
      // there, and only while the sapling still lives.
      const std::weak_ptr<framework::Entity> weakSelf = getSelf();
      const std::shared_ptr<framework::Processing> processing = getProcessing();
      // The search may outlast the sapling, so the callback holds it weakly and does not keep it
      // alive. The processing is held strongly, to reach its worker when the answer comes.
      postToChunk(getPosition(), [weakSelf, actor, processing](const framework::Vector3d& ground) {
        const auto worker = processing ? processing->getWorker() : nullptr;
        if (!worker) return;
        worker->postWhileAlive(weakSelf, [ground, actor](framework::Entity& alive) {
          // The weak pointer was taken from this very sapling, so the entity is known to be a
          // FoodSource.
          static_cast<FoodSource&>(alive).plant(ground, actor);
        });
      });
    }
  } else {
    m_LetGoEnd.store(LetGoEnd::NotAimedAtTerrain);
    drop();
  }
  setSceneType(SAPLING);
}

void FoodSource::plant(const framework::Vector3d& target, const std::shared_ptr<framework::Entity>& actor) {
  // A target of exactly 0, 0, 0 stands for no ground found, and is reported ahead of being out of
  // reach.
  const bool noGround = target.x == 0.0 && target.y == 0.0 && target.z == 0.0;
  const framework::Vector4d to = foodsource::asPosition(target);
  // Measured from the actor, not from the sapling, and compared in squares: with equal w, offsets
  // of 2, 2 and 1 give 9 and still plant, while 2, 2 and 2 give 12 and drop. A missing actor
  // counts as out of reach.
  const bool outOfReach =
      !actor || (actor->getPosition() - to).lengthSquared() > kPlantingReach * kPlantingReach;
  if (noGround || outOfReach) {
    m_LetGoEnd.store(noGround ? LetGoEnd::NoGround : LetGoEnd::OutOfReach);
    drop();
    return;
  }
  m_LetGoEnd.store(LetGoEnd::Planted);
  // A null actor has already been dropped above, so it cannot match a missing player here.
  const bool byPlayer = actor == Gamestate::get().getPlayer();
  // The player's sapling roots where the player looked. At the hand's x
  // and z, as one let go by anybody else roots, it stood at the feet of a
  // player looking down to plant, and their touch took it back at once.
  if (byPlayer) {
    sendMessage(framework::messages::PlaceBodyMessage(1.0, framework::Vector4d(to.x, to.y, to.z, getPosition().w)));
  } else {
    placeAtHeight(target);
  }
  if (byPlayer)
    sendMessage(framework::messages::SoundMessage(assets::soundDigLeaves, foodsource::kDigSoundInterval,
                                                  getPosition(), framework::Vector4d(), framework::Vector4d()));
  // A sapling taken up again after planting keeps its grow-up component, so planting it a second
  // time moves it but does not restart its growth.
  if (!getGrowUp()) startGrowing();
}

// Falls as a loose item of mass 1.
void FoodSource::drop() {
  std::shared_ptr<framework::component::PhysicsComponent> old;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    old = m_Physics;
  }
  // The old body goes before the new one is made, or the sapling would have two. Both steps run
  // outside the lock, which createPhysics takes for itself.
  if (old) removeComponent(old);
  m_Mass.store(foodsource::kDroppedMass);
  createPhysics();
  sendMessage(framework::messages::SoundMessage(assets::soundFoodDrop, foodsource::kDropSoundInterval,
                                                framework::Vector4d(), framework::Vector4d(), framework::Vector4d()));
}

// Swaps the sugarcane's look for its sprout, attaches the growth and then takes off reminder and
// aging. The old node is removed before createNode replaces the handle in m_Node, since afterwards
// it could no longer be reached through it.
void FoodSource::startGrowing() {
  const InventoryItemType type = getItemType();
  if (type == ITEM_SUGARCANE_SAPLING) {
    if (const NodePtr node = getNode()) removeComponent(node);
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_CurrentModel = itemparts::modelOf(&ModelTable::modelSeedGrowing, assets::meshSeedGrowing);
    }
    createNode(foodsource::kSproutFactor);
  }
  // A type that is neither sapling grows into nothing: when its time is up it is removed and no
  // plant takes its place.
  const int kind = type == ITEM_PALM_SAPLING         ? FoodSourceGrowUpComponent::GROWS_INTO_PALM
                   : type == ITEM_SUGARCANE_SAPLING ? FoodSourceGrowUpComponent::GROWS_INTO_SUGARCANE
                                                    : FoodSourceGrowUpComponent::GROWS_INTO_NOTHING;
  auto growUp = std::make_shared<FoodSourceGrowUpComponent>(getSelf(), kind, FoodSourceGrowUpComponent::kStepDuration,
                                                            FoodSourceGrowUpComponent::kSteps);
  std::shared_ptr<framework::component::Component> reminder;
  std::shared_ptr<framework::component::OldAgeComponent> oldAge;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_GrowUp = growUp;
    reminder = m_Reminder;
    oldAge = m_OldAge;
  }
  addComponent(growUp);
  // A planted sapling neither announces itself nor withers.
  if (reminder) removeComponent(reminder);
  if (oldAge) removeComponent(oldAge);
}

// Changes the height alone: a sapling at 4, 9, 7 with ground at height 2 goes to 4, 2, 7.
void FoodSource::placeAtHeight(const framework::Vector3d& target) {
  const framework::Vector4d own = getPosition();
  sendMessage(framework::messages::PlaceBodyMessage(1.0, framework::Vector4d(own.x, target.y, own.z, own.w)));
}

}  // namespace grelk
