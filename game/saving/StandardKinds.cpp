/*
 * Turns entities into record keys and back by a few rules, whose differences lie mostly in the
 * callables and flags they are constructed with. On saving, describe fills the shared keys its
 * kind needs and returns whether the entity's own save adds more. On loading, make hands the
 * record's position to a creator, and several kinds then let the new entity read its own keys
 * under the same prefix. A null from make means the record gave no entity. Both methods are const
 * and keep nothing between calls, so one rule object can serve many records.
 */
#include "game/saving/StandardKinds.h"

#include <utility>

#include "framework/Entity.h"
#include "framework/NodeComponent.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/platform/Logging.h"
#include "game/saving/EntityRecordKeys.h"

namespace grelk {

namespace {

using EntityPtr = EntityKind::EntityPtr;

// Passes a null entity straight through, so a caller can wrap the creator's result without testing
// it first.
EntityPtr withOwnKeys(EntityPtr entity, const EntityRecordToLoad& record) {
  if (entity) entity->load(record.prefix, record.map);
  return entity;
}

}  // namespace

ItemKind::ItemKind(ItemCreator create, ItemTypeOf itemTypeOf, bool ownSave)
    : m_Create(std::move(create)), m_ItemTypeOf(std::move(itemTypeOf)), m_OwnSave(ownSave) {}

bool ItemKind::describe(const framework::Entity& entity, const std::string&, EntityRecordKeys& keys) const {
  // An entity that is no item leaves the type unset, and an unset key is not written; make then
  // asks the creator for type 0.
  keys.inventoryType = m_ItemTypeOf(entity);
  return m_OwnSave;
}

EntityPtr ItemKind::make(const EntityRecordToLoad& record) const {
  return m_Create(record.keys.inventoryType.value_or(0), 0.0, record.position);
}

FoodKind::FoodKind(ItemCreator create, ItemTypeOf itemTypeOf, HealthOf healthOf, SetHealthy setHealthy,
                   UnhealthyMaterial unhealthyMaterial)
    : m_Create(std::move(create)),
      m_ItemTypeOf(std::move(itemTypeOf)),
      m_HealthOf(std::move(healthOf)),
      m_SetHealthy(std::move(setHealthy)),
      m_UnhealthyMaterial(std::move(unhealthyMaterial)) {}

bool FoodKind::describe(const framework::Entity& entity, const std::string& prefix, EntityRecordKeys& keys) const {
  keys.inventoryType = m_ItemTypeOf(entity);
  keys.isHealthy = m_HealthOf(entity);
  // This tests whether there is a flag at all, not its value: an unhealthy food holds false, which
  // counts as set and is saved without a warning.
  if (!keys.isHealthy) {
    GRELK_WARN("Entity " << prefix << " of scene type " << entity.getSceneType()
                         << " is not a food; its health is not saved");
  }
  return false;
}

EntityPtr FoodKind::make(const EntityRecordToLoad& record) const {
  // The fallback covers only a missing key. A stored 0 still reaches the creator as 0.
  const std::uint32_t foodType = record.keys.inventoryType.value_or(1);
  const bool healthy = record.keys.isHealthy.value_or(true);
  EntityPtr entity = m_Create(foodType, 0.0, record.position);
  if (!entity) return nullptr;
  // Called for healthy food too, so the flag comes from the record and not from whatever the
  // creator started with. The bad look below is reached only when the flag was taken and is false.
  if (!m_SetHealthy(*entity, healthy)) {
    GRELK_WARN("Entity " << record.prefix << " of scene type " << record.keys.type.value_or(0)
                         << " came back as item " << foodType << ", which is not a food; its health is not restored");
  } else if (!healthy) {
    // Without a look for it (no graphics, or none handed in) the food keeps
    // its own look; its health is restored all the same.
    const std::shared_ptr<framework::Material> look = m_UnhealthyMaterial ? m_UnhealthyMaterial() : nullptr;
    const auto node = entity->getComponent<framework::component::NodeComponent>();
    if (node && look) node->setMaterial(look, 0);
  }
  return entity;
}

RegisteredItemKind::RegisteredItemKind(ItemCreator createRegistered, ItemTypeOf itemTypeOf)
    : m_Create(std::move(createRegistered)), m_ItemTypeOf(std::move(itemTypeOf)) {}

bool RegisteredItemKind::describe(const framework::Entity& entity, const std::string&, EntityRecordKeys& keys) const {
  keys.inventoryType = m_ItemTypeOf(entity);
  return true;
}

EntityPtr RegisteredItemKind::make(const EntityRecordToLoad& record) const {
  const std::uint32_t itemType = record.keys.inventoryType.value_or(0);
  // Type 0 means either a missing key or a stored 0; both give up before the creator is called.
  if (itemType == 0) return nullptr;
  return withOwnKeys(m_Create(itemType, 0.0, record.position), record);
}

PlacedKind::PlacedKind(EntityCreator create, bool ownSave, ItemTypeOf itemTypeOf)
    : m_Create(std::move(create)), m_OwnSave(ownSave), m_ItemTypeOf(std::move(itemTypeOf)) {}

bool PlacedKind::describe(const framework::Entity& entity, const std::string&, EntityRecordKeys& keys) const {
  // The callable is optional here, and calling an empty std::function would throw. Without it the
  // record simply carries no item type.
  if (m_ItemTypeOf) keys.inventoryType = m_ItemTypeOf(entity);
  return m_OwnSave;
}

EntityPtr PlacedKind::make(const EntityRecordToLoad& record) const {
  EntityPtr entity = m_Create(record.position);
  if (!entity) {
    GRELK_ERROR("Could not load entity: " << record.keys.type.value_or(0));
    return nullptr;
  }
  // Own keys are read now, while the message below waits until the entity is added, so it meets an
  // entity whose state is already restored.
  entity->load(record.prefix, record.map);
  // Weapons and the like learn where they stand once they are in the world.
  std::weak_ptr<framework::Entity> weak = entity;
  // The hook runs after make has returned, when the record may be gone, so it holds its own copy
  // of the position. It holds the entity weakly because the entity keeps the hook: a shared
  // pointer there would make the entity own itself.
  const framework::Vector4d position = record.position;
  entity->addAddedHook([weak, position] {
    if (const EntityPtr added = weak.lock()) {
      added->sendMessage(framework::messages::LetGoAtMessage(position));
    }
  });
  return entity;
}

SpawnedKind::SpawnedKind(EntityCreator create, bool ownSave, bool ownLoad)
    : m_Create(std::move(create)), m_OwnSave(ownSave), m_OwnLoad(ownLoad) {}

bool SpawnedKind::describe(const framework::Entity&, const std::string&, EntityRecordKeys&) const { return m_OwnSave; }

EntityPtr SpawnedKind::make(const EntityRecordToLoad& record) const {
  EntityPtr entity = m_Create(record.position);
  // The entity is moved only in the branch that loads, so the other branch still returns it
  // intact.
  return m_OwnLoad ? withOwnKeys(std::move(entity), record) : entity;
}

OwnedKind::OwnedKind(ProcessingEntityCreator create) : m_Create(std::move(create)) {}

bool OwnedKind::describe(const framework::Entity&, const std::string&, EntityRecordKeys&) const { return true; }

EntityPtr OwnedKind::make(const EntityRecordToLoad& record) const {
  return withOwnKeys(m_Create(record.position, record.processing), record);
}

PalmKind::PalmKind(PalmCreator createPalm, ProcessingEntityCreator createSugarcane, PalmStateOf palmStateOf,
                   EntityTest isSugarcane)
    : m_CreatePalm(std::move(createPalm)),
      m_CreateSugarcane(std::move(createSugarcane)),
      m_PalmStateOf(std::move(palmStateOf)),
      m_IsSugarcane(std::move(isSugarcane)) {}

bool PalmKind::describe(const framework::Entity& entity, const std::string&, EntityRecordKeys& keys) const {
  // The food palm is asked for first. Its two flags are all it saves, hence false: its own save
  // has nothing to add.
  if (const std::optional<PalmState> palm = m_PalmStateOf(entity)) {
    keys.isDamaged = palm->damaged;
    keys.renewingSent = palm->renewingMessageSent;
    return false;
  }
  // An entity that is neither leaves no palm key, and make would read such a record as an
  // undamaged food palm.
  if (!m_IsSugarcane(entity)) return false;
  keys.palmIsSugarcane = true;
  return true;
}

EntityPtr PalmKind::make(const EntityRecordToLoad& record) const {
  // A missing flag means a food palm. A record with only isDamaged set to true gives
  // createPalm(position, processing, true, false), and the palm's own load is not called.
  if (record.keys.palmIsSugarcane.value_or(false)) {
    return withOwnKeys(m_CreateSugarcane(record.position, record.processing), record);
  }
  return m_CreatePalm(record.position, record.processing, record.keys.isDamaged.value_or(false),
                      record.keys.renewingSent.value_or(false));
}

FlaggedKind::FlaggedKind(Flag flag, EntityCreator create, EntityTest isKind)
    : m_Flag(flag), m_Create(std::move(create)), m_IsKind(std::move(isKind)) {}

bool FlaggedKind::describe(const framework::Entity& entity, const std::string&, EntityRecordKeys& keys) const {
  // Without the flag make refuses the record, so an entity of another class saved under this scene
  // type does not come back as this kind.
  if (!m_IsKind(entity)) return false;
  (m_Flag == Flag::RobotMovingHead ? keys.isRobotMovingHead : keys.isRobotMoving) = true;
  return true;
}

EntityPtr FlaggedKind::make(const EntityRecordToLoad& record) const {
  const std::optional<bool>& flag =
      m_Flag == Flag::RobotMovingHead ? record.keys.isRobotMovingHead : record.keys.isRobotMoving;
  // Only this kind's own flag counts: a record marked isRobotMovingHead gives null from a
  // RobotMoving rule. A missing flag and a stored false are treated alike.
  if (!flag.value_or(false)) return nullptr;
  return withOwnKeys(m_Create(record.position), record);
}

}  // namespace grelk
